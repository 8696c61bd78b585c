#include <fo2epub/EPUBEngine.h>

#include "engine/ArrivingInput.h"
#include "engine/BookIdentifier.h"
#include "engine/BookMetadata.h"
#include "engine/ChapteredBook.h"
#include "engine/CoverImage.h"
#include "engine/CssCompatibility.h"
#include "engine/FoRendering.h"
#include "engine/FoTree.h"
#include "engine/ImageEmbedder.h"
#include "engine/InputBytes.h"
#include "engine/OptionChecks.h"
#include "engine/SingleFileBook.h"
#include "engine/WorkerPool.h"

#include "package/EPUBDocument.h"

#include <core/DateTime.h>
#include <core/Exception.h>
#include <core/LanguageTag.h>
#include <core/io/MemoryStream.h>
#include <xml/Dom.h>

#include <algorithm>
#include <optional>

namespace EPUB {
namespace {

Core::String chosen(const Core::String& override, Core::String fromDocument)
{
    return override.empty() ? std::move(fromDocument) : override;
}

// The input's bytes, read before the package is begun so that a failed read leaves the
// output untouched. A stream in memory is used where it lies.
struct Input {
    std::string bytes;
    std::string_view text;                   // the bytes to parse
    std::optional<std::uint64_t> start;      // where to read again from, for a file
    bool charactersChecked = false;          // while they were read
    std::optional<Core::String> identifier;  // hashed while they were read
};

// `identify`: hash the bytes for the book identifier as they are read; `threads`: the
// conversion's, which the following of the bytes may use.
Input readInput(const Core::SmartPtr<Core::IO::Stream>& stream, std::uint64_t limit, bool identify, unsigned threads)
{
    Input input;
    if (auto* memory = dynamic_cast<Core::IO::MemoryStream*>(stream.get())) {
        std::string_view all = memory->view();
        input.text = all.substr(std::min<std::size_t>(memory->position(), all.size()));
        if (input.text.size() > limit) engine::refuseInputOver(limit);
        memory->seek(0, Core::IO::SeekOrigin::End);  // read to its end, as any stream is
        return input;
    }
    input.start = engine::rereadablePosition(*stream);
    engine::ArrivingInput arriving(identify, threads > 1);
    input.bytes = engine::readAllBytes(stream, limit, arriving);
    input.charactersChecked = arriving.checkedEveryCharacter();
    input.identifier = arriving.identifier();
    input.text = input.bytes;
    return input;
}

// A file is parsed in the bytes read, so that no second copy of them is alive; only a
// malformed one is read again, for the error's place.
Core::SmartPtr<Xml::DomParser> parseInput(Input& input, const Core::SmartPtr<Core::IO::Stream>& stream,
                                          std::uint64_t limit, unsigned threads)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    if (!input.start || input.bytes.empty()) {
        parser->parseMemory(input.text);
        input = Input();
        return parser;
    }
    const std::uint64_t start = *input.start;
    const bool parsed = parser->parseInPlace(std::move(input.bytes), input.charactersChecked, threads);
    input = Input();
    if (parsed) return parser;
    stream->seek(static_cast<std::int64_t>(start), Core::IO::SeekOrigin::Begin);
    engine::ArrivingInput arriving(false, false);
    const std::string bytes = engine::readAllBytes(stream, limit, arriving);
    parser->parseMemory(bytes);  // throws where the document is malformed
    throw Core::IOException("the input changed while it was read");
}

// What the book lost of its document, which rules out an accessibility conformance claim;
// the page numbers it lost the renderer tells the package with each file.
void noteLostContent(EPUBDocument& document, int imagesLeftOut, const engine::DroppedContent& dropped)
{
    auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); };
    if (imagesLeftOut > 0)
        document.noteLostContent(
            count(imagesLeftOut, " image that could not be embedded", " images that could not be embedded"));
    if (const std::string kinds = dropped.kinds(); !kinds.empty())
        document.noteLostContent("what could run in a reader or reach outside the book (" + kinds + ")");
}

}  // namespace

void EPUBEngine::process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                         Core::String basePath)
{
    process(std::move(input), std::move(output), std::move(basePath), Options());
}

void EPUBEngine::process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                         Core::String basePath, const Options& options)
{
    // Before the output is touched, so that a bad option leaves it empty.
    engine::checkOptions(options);
    engine::DroppedContent dropped;
    std::string cover;
    if (!options.coverImage.empty()) cover = engine::readCoverImage(options.coverImage, dropped);
    if (options.warning)
        for (const std::string& problem : engine::adobeCssProblems(options.userStylesheet)) options.warning(problem);

    const unsigned threads = engine::resolvedThreadCount(options.threads);
    Input bytes = readInput(input, options.maxInputBytes, options.identifier.empty(), threads);
    const std::size_t inputSize = bytes.text.size();
    // From the bytes as read, before the parse reuses them.
    Core::String identifier;
    if (options.identifier.empty())
        identifier = bytes.identifier ? *bytes.identifier : engine::bookIdentifier(bytes.text);

    // Declared before the parser so that the parsed tree goes first and the package last,
    // which completes the archive.
    const EpubVersion version = options.epubVersion == 3 ? EpubVersion::Three : EpubVersion::Two;
    auto document = Core::makeObject<EPUBDocument>(output);
    document->setEpubVersion(version);
    document->writeContainer();
    if (!cover.empty()) document->setCover(std::move(cover));
    document->setUserStylesheet(options.userStylesheet);

    auto parser = parseInput(bytes, input, options.maxInputBytes, threads);
    Xml::Element* root = parser->getDocument()->getRootNode();
    if (!root) {
        if (options.requireContent) throw Core::FormatException("the document has no root element");
        return;
    }

    // Each distinct image is held once by the package; the tree carries a short key for it.
    engine::ImageOptions imageOptions;
    imageOptions.confineToBase = options.confineImages;
    int imagesLeftOut = 0;
    imageOptions.warning = [&](const std::string& message) {
        ++imagesLeftOut;
        if (options.warning) options.warning(message);
    };
    imageOptions.dropped = &dropped;
    imageOptions.holder = [&document](std::string bytes, ImageType type) {
        return document->holdImage(std::move(bytes), type);
    };
    // Most books have no image: finding that in the bytes is cheaper than walking every element.
    if (parser->getDocument()->mayHold("external-graphic")) engine::embedImages(root, basePath, imageOptions, threads);

    engine::BookMetadata metadata = engine::readBookMetadata(root);
    if (!options.language.empty()) {
        metadata.language = Core::normalizedLanguageTag(options.language.toUtf8());
        metadata.languageStated = true;
    }
    document->setTitle(chosen(options.title, metadata.title));
    document->setFallbackTitle(options.documentName);
    document->setAuthor(chosen(options.author, metadata.author));
    document->setPublisher(chosen(options.publisher, "Nivale"));
    document->setDate(Core::DateTime::now());
    document->setDateText(options.date);
    // Unstated, the package writes the same default and knows it for a guess.
    document->setLanguage(metadata.languageStated ? metadata.language : Core::String());
    document->setIdentifier(chosen(options.identifier, identifier));

    engine::RenderContext context;
    context.language = metadata.language;
    context.idLocations = Core::makeObject<HTML::IdLocations>();
    context.dropped = &dropped;
    context.form = documentFormOf(version);
    context.bodyWidth = engine::sourceBodyWidth(root);
    context.sourceText = parser->getDocument()->parsedBytes();
    context.warning = options.warning;

    Xml::Element* bookmarkTree = engine::firstChildNamed(root, "bookmark-tree");
    if (bookmarkTree)
        engine::writeChapteredBook(root, bookmarkTree, document, context, threads, inputSize);
    else
        engine::writeSingleFileBook(root, inputSize, document, context);
    dropped.report(options.warning);
    if (version == EpubVersion::Three) {
        noteLostContent(*document, imagesLeftOut, dropped);
        document->setNote(options.note);
    }
    document->finalize();
}

}  // namespace EPUB
