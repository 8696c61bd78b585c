#include <fo2epub/EPUBEngine.h>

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

#include "package/EPUBDocument.h"

#include <core/DateTime.h>
#include <core/Exception.h>
#include <xml/Dom.h>

namespace EPUB {
namespace {

Core::String chosen(const Core::String& override, Core::String fromDocument)
{
    return override.empty() ? std::move(fromDocument) : override;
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
    std::string cover;
    if (!options.coverImage.empty())
        cover = engine::readCoverImage(options.coverImage);
    if (options.warning)
        for (const std::string& problem : engine::adobeCssProblems(options.userStylesheet))
            options.warning(problem);

    // Held whole: the book's identifier is computed from the bytes.
    const std::string bytes = engine::readAllBytes(input);

    // Declared before the parser so that the parsed tree goes first and the package last,
    // which completes the archive.
    auto document = Core::makeObject<EPUBDocument>(output);
    document->writeContainer();
    if (!cover.empty())
        document->setCover(std::move(cover));
    document->setUserStylesheet(options.userStylesheet);

    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseMemory(bytes);
    Xml::XmlDocument& dom = *parser->getDocument();
    Xml::Element* root = dom.getRootNode();
    if (!root) {
        if (options.requireContent)
            throw Core::FormatException("the document has no root element");
        return;
    }

    engine::embedImages(root, basePath, engine::ImageOptions{options.confineImages, options.warning});

    engine::BookMetadata metadata = engine::readBookMetadata(root);
    metadata.language = chosen(options.language, metadata.language);
    document->setTitle(chosen(options.title, metadata.title));
    document->setAuthor(chosen(options.author, metadata.author));
    document->setPublisher(chosen(options.publisher, "Nivale"));
    document->setDate(Core::DateTime::now());
    document->setDateText(options.date);
    document->setLanguage(metadata.language);
    document->setIdentifier(chosen(options.identifier, engine::bookIdentifier(bytes)));

    engine::RenderContext context;
    context.language = metadata.language;
    context.idLocations = Core::makeObject<HTML::IdLocations>();

    Xml::Element* bookmarkTree = engine::firstChildNamed(root, "bookmark-tree");
    if (bookmarkTree)
        engine::writeChapteredBook(root, bookmarkTree, document, context);
    else
        engine::writeSingleFileBook(dom, root, document, context);
    document->finalize(bookmarkTree);
}

}  // namespace EPUB
