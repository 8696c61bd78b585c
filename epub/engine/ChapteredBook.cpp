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

// The chapters on their way hold at most a tenth of the input in estimated XHTML (a
// megabyte at least, enough to keep every thread of a small book busy), a few times that in
// memory; freed pages are given back as often, about ten times a book. An eighth kept a
// book of large chapters on all 15 threads of the bench machine just over three times its
// input, the threads' own buffers included.
constexpr std::size_t kHeldShareOfInput = 10;
constexpr std::size_t kLeastHeldBytes = std::size_t{1} << 20;

}  // namespace

void writePlannedBook(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                      const PlanOptions& options, EPUBDocument& document, const RenderContext& context,
                      unsigned threads, std::size_t inputBytes)
{
    ChapterPlan plan = planChapters(pageSequences, bookmarks, options, threads);
    recordIdLocations(plan, bookmarks, *context.idLocations);
    document.setNavigationTree(bookmarks.navigation());
    document.setNavigationTargets(navigationTargets(plan, bookmarks));

    // Each chapter is handed on as soon as it is cut, so only the pipeline's window of
    // fragments is held at a time.
    ChapterPipeline chapters(document, context, threads, std::max(inputBytes / kHeldShareOfInput, kLeastHeldBytes));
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
