#include "engine/ChapteredBook.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPipeline.h"
#include "engine/ChapterPlan.h"
#include "engine/ChapterTargets.h"
#include "engine/FoTree.h"
#include "engine/TableOfContents.h"

#include "package/EPUBDocument.h"

#include <string>

namespace EPUB::engine {

void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context, unsigned threads)
{
    BookmarkIndex bookmarks(bookmarkTree);
    std::vector<Xml::Element*> pageSequences = pageSequencesOf(root);
    ChapterPlan plan = planChapters(pageSequences, bookmarks, context.fileExtension());
    recordIdLocations(plan, bookmarks, *context.idLocations);
    document->setNavigationTree(bookmarks.navigation());
    document->setNavigationTargets(navigationTargets(plan, bookmarks));
    document->setTableOfContents(tableOfContentsDestination(bookmarks.navigation()));

    // Each chapter is handed on as soon as it is cut, so only the pipeline's window of
    // fragments is held at a time.
    ChapterPipeline chapters(*document, context, threads);
    cutChapters(pageSequences, plan, [&](ChapterFragment& fragment) { chapters.add(fragment); });
    chapters.finish();
}

}  // namespace EPUB::engine
