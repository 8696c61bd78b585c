#include "engine/ChapteredBook.h"

#include "engine/ChapterCutter.h"
#include "engine/ChapterPipeline.h"
#include "engine/ChapterTargets.h"
#include "engine/FoTree.h"
#include "engine/TableOfContents.h"

#include "package/EPUBDocument.h"

#include <string>

namespace EPUB::engine {

void writePlannedBook(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                      const PlanOptions& options, EPUBDocument& document, const RenderContext& context,
                      unsigned threads)
{
    ChapterPlan plan = planChapters(pageSequences, bookmarks, options);
    recordIdLocations(plan, bookmarks, *context.idLocations);
    document.setNavigationTree(bookmarks.navigation());
    document.setNavigationTargets(navigationTargets(plan, bookmarks));

    // Each chapter is handed on as soon as it is cut, so only the pipeline's window of
    // fragments is held at a time.
    ChapterPipeline chapters(document, context, threads);
    cutChapters(pageSequences, plan, [&](ChapterFragment& fragment) { chapters.add(fragment); });
    chapters.finish();
}

void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context, unsigned threads)
{
    BookmarkIndex bookmarks(bookmarkTree);
    document->setTableOfContents(tableOfContentsDestination(bookmarks.navigation()));
    PlanOptions options;
    options.extension = std::string(context.fileExtension());
    writePlannedBook(pageSequencesOf(root), bookmarks, options, *document, context, threads);
}

}  // namespace EPUB::engine
