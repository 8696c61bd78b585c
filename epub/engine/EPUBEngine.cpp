#include <fo2epub/EPUBEngine.h>

#include "engine/BookIdentifier.h"
#include "engine/BookMetadata.h"
#include "engine/ChapteredBook.h"
#include "engine/FoRendering.h"
#include "engine/FoTree.h"
#include "engine/ImageEmbedder.h"
#include "engine/InputBytes.h"
#include "engine/SingleFileBook.h"

#include "package/EPUBDocument.h"

#include <core/DateTime.h>
#include <core/Exception.h>
#include <xml/Dom.h>

namespace EPUB {

void EPUBEngine::process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                         Core::String basePath)
{
    process(std::move(input), std::move(output), std::move(basePath), Options());
}

void EPUBEngine::process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                         Core::String basePath, const Options& options)
{
    // Held whole: the book's identifier is computed from the bytes.
    const std::string bytes = engine::readAllBytes(input);

    // Declared before the parser so that the parsed tree goes first and the package last,
    // which completes the archive.
    auto document = Core::makeObject<EPUBDocument>(output);
    document->writeContainer();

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
    document->setTitle(metadata.title);
    document->setAuthor(metadata.author);
    document->setPublisher("Nivale");
    document->setDate(Core::DateTime::now());
    document->setLanguage(metadata.language);
    document->setIdentifier(engine::bookIdentifier(bytes));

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
