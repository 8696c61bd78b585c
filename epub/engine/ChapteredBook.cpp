#include "engine/ChapteredBook.h"

#include "engine/ChapterCutter.h"
#include "engine/ChapterPipeline.h"
#include "engine/ChapterTargets.h"
#include "engine/FoTree.h"
#include "engine/TableOfContents.h"

#include "package/EPUBDocument.h"

#include <algorithm>
#include <string>

namespace EPUB::engine {
namespace {

// Freed pages are given back after each eighth of the input written (a megabyte at least):
// about eight times a book, so the threads' allocators keep no more than a few chapters.
constexpr std::size_t kReleaseShareOfInput = 8;
constexpr std::size_t kLeastReleaseBytes = std::size_t{1} << 20;

}  // namespace

void writePlannedBook(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                      const PlanOptions& options, EPUBDocument& document, const RenderContext& context,
                      unsigned threads, std::size_t inputBytes)
{
    ChapterPlan plan = planChapters(pageSequences, bookmarks, options);
    recordIdLocations(plan, bookmarks, *context.idLocations);
    document.setNavigationTree(bookmarks.navigation());
    document.setNavigationTargets(navigationTargets(plan, bookmarks));

    // Each chapter is handed on as soon as it is cut, so only the pipeline's window of
    // fragments is held at a time.
    ChapterPipeline chapters(document, context, threads,
                             std::max(inputBytes / kReleaseShareOfInput, kLeastReleaseBytes));
    cutChapters(pageSequences, plan, [&](ChapterFragment& fragment) { chapters.add(fragment); });
    chapters.finish();
}

void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context, unsigned threads,
                        std::size_t inputBytes)
{
    BookmarkIndex bookmarks(bookmarkTree);
    document->setTableOfContents(tableOfContentsDestination(bookmarks.navigation()));
    PlanOptions options;
    options.extension = std::string(context.fileExtension());
    writePlannedBook(pageSequencesOf(root), bookmarks, options, *document, context, threads, inputBytes);
}

}  // namespace EPUB::engine
