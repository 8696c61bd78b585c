#include "engine/ChapteredBook.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPlan.h"
#include "engine/ChapterTargets.h"
#include "engine/ChapterWrapper.h"
#include "engine/FoTree.h"
#include "engine/TableOfContents.h"

#include "package/EPUBDocument.h"

#include <string>

namespace EPUB::engine {
namespace {

void renderFragment(ChapterFragment& fragment, EPUBDocument& document, const RenderContext& context)
{
    auto fo = Core::makeObject<Core::IO::MemoryStream>();
    wrapXmlIntoFo(fragment.xml->view(), *fo);
    fragment.xml.reset();
    auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
    Core::String fileName(std::string_view(fragment.fileName));
    renderFoToHtml(fo, xhtml, fileName, context, Core::String(std::string_view(fragment.chapterId)));
    fo.reset();
    if (fragment.front)
        document.addFrontFile(xhtml, fileName);
    else
        document.addContentFile(xhtml, fileName, fragment.index);
}

}  // namespace

void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context)
{
    BookmarkIndex bookmarks(bookmarkTree);
    std::vector<Xml::Element*> pageSequences = pageSequencesOf(root);
    ChapterPlan plan = planChapters(pageSequences, bookmarks, context.fileExtension());
    recordIdLocations(plan, bookmarks, *context.idLocations);
    document->setNavigationTargets(navigationTargets(plan, bookmarks));
    document->setTableOfContents(tableOfContentsDestination(bookmarkTree));

    // Each chapter is rendered as soon as it is cut, so only one fragment is held at a time.
    cutChapters(pageSequences, plan, [&](ChapterFragment& fragment) { renderFragment(fragment, *document, context); });
}

}  // namespace EPUB::engine
