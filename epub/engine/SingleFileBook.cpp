#include "engine/SingleFileBook.h"

#include "engine/ChapterPlan.h"
#include "engine/ChapteredBook.h"
#include "engine/FoTree.h"

#include "package/EPUBDocument.h"

#include <string>

namespace EPUB::engine {
namespace {

constexpr std::string_view kSingleFileStem = "root";

// Every id of the flows lives in the one file.
void recordIdLocations(const Xml::Element* root, const std::string& fileName, HTML::IdLocations& locations)
{
    for (const Xml::Element* pageSequence : pageSequencesOf(root))
        for (const Xml::Element* flow : childElementsNamed(pageSequence, "flow")) {
            ElementWalk walk(flow->view());
            while (Xml::ElementView element = walk.next()) {
                std::string_view id = element.attributeUtf8("id");
                if (!id.empty()) locations.add(std::string(id), fileName);
            }
        }
}

}  // namespace

void writeSingleFileBook(const Xml::Element* root, std::size_t sourceBytes, Core::SmartPtr<EPUBDocument> document,
                         const RenderContext& context)
{
    const std::string name = std::string(kSingleFileStem) + std::string(context.fileExtension());
    // A book too large for a reader to open as one file is cut as a chaptered book without
    // bookmarks would be, into "root", "root-2"... files.
    const std::vector<Xml::Element*> pageSequences = pageSequencesOf(root);
    const BookmarkIndex noBookmarks(nullptr);
    PlanOptions options;
    options.extension = std::string(context.fileExtension());
    options.frontFileName = name;
    if (!planChapters(pageSequences, noBookmarks, options).starts.empty()) {
        writePlannedBook(pageSequences, noBookmarks, options, *document, context, 1, sourceBytes);
        return;
    }
    recordIdLocations(root, name, *context.idLocations);
    // Rendered from the tree as it stands, images embedded: writing it out for the renderer
    // to parse again would hold a second tree of the whole book, 64 bytes a node.
    auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
    Core::String fileName(name);
    const HTML::RenderedFacts facts = renderTreeToHtml(root->view(), sourceBytes, xhtml, fileName, context);
    warnIfTooLarge(fileName, xhtml->view().size(), context);
    document->addContentFile(xhtml, fileName, 0);
    document->noteRendered(facts);
}

}  // namespace EPUB::engine
