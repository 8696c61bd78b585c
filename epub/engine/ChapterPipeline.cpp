#include "engine/ChapterPipeline.h"

#include "engine/ChapterWrapper.h"

#include <chrono>
#include <utility>

#if defined(__GLIBC__)
#  include <malloc.h>
#endif

namespace EPUB::engine {
namespace {

// A future with no task behind it has nothing to wait for.
template <class Result>
bool isReady(const std::future<Result>& future)
{
    return !future.valid() || future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// glibc keeps an arena per thread, each holding on to the pages its thread freed: on many
// threads, a book of large chapters would keep many chapters' pages. A trim costs up to a
// few milliseconds, so it comes once per `heldBytes` of chapters written.
void releaseFreedPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

ChapterPipeline::ChapterPipeline(EPUBDocument& document, const RenderContext& context, unsigned threads,
                                 std::size_t heldBytes)
    : document_(document), context_(context), window_(threads <= 1 ? 0 : 2 * std::size_t{threads}),
      heldBytes_(heldBytes), pool_(threads)
{
}

void ChapterPipeline::add(ChapterFragment& fragment)
{
    Chapter chapter;
    chapter.fileName = std::move(fragment.fileName);
    chapter.index = fragment.index;
    chapter.estimate = fragment.estimatedBytes;
    held_ += chapter.estimate;
    chapter.front = fragment.front;
    chapter.continuation = fragment.continuation;
    chapter.rendered =
        pool_.submit([xml = std::move(fragment.xml), fileName = Core::String(chapter.fileName),
                      chapterId = Core::String(fragment.chapterId), &context = context_](WorkerState&) mutable {
            auto fo = Core::makeObject<Core::IO::MemoryStream>();
            wrapXmlIntoFo(xml, *fo);
            xml = FragmentMarkup();
            Rendered rendered{Core::makeObject<Core::IO::MemoryStream>(), {}};
            rendered.facts = renderFoToHtml(fo, rendered.xhtml, fileName, context, chapterId);
            return rendered;
        });
    chapters_.push_back(std::move(chapter));
    advance(false);
}

void ChapterPipeline::advance(bool drain)
{
    for (;;) {
        const bool full =
            drain ? !chapters_.empty() : chapters_.size() > window_ || (chapters_.size() > 1 && held_ > heldBytes_);
        while (registered_ < chapters_.size() &&
               (isReady(chapters_[registered_].rendered) || (full && registered_ == 0)))
            registerNext();
        if (registered_ > 0 && (full || isReady(chapters_.front().entry))) {
            writeOldest();
            continue;
        }
        if (!full) return;
    }
}

void ChapterPipeline::registerNext()
{
    Chapter& chapter = chapters_[registered_];
    Rendered rendered = chapter.rendered.get();  // rethrows a rendering failure
    const Core::SmartPtr<Core::IO::MemoryStream>& xhtml = rendered.xhtml;
    warnIfTooLarge(Core::String(chapter.fileName), xhtml->view().size(), context_);
    chapter.file = document_.registerFile(xhtml->view(), Core::String(chapter.fileName), chapter.index, chapter.front,
                                          chapter.continuation);
    chapter.bytes = xhtml->view().size();
    ++registered_;
    if (chapter.file.entryName.empty()) return;  // its place was taken: nothing to store
    document_.noteRendered(rendered.facts);
    chapter.entry = pool_.submit(
        [xhtml, rewritten = std::move(chapter.file.rewritten), name = chapter.file.entryName](WorkerState& state) {
            std::string_view bytes = rewritten ? std::string_view(*rewritten) : xhtml->view();
            return state.preparer.prepare(name, bytes, -1);
        });
}

void ChapterPipeline::writeOldest()
{
    Chapter& chapter = chapters_.front();
    if (chapter.entry.valid()) document_.storeRegistered(chapter.entry.get(), chapter.file);
    held_ -= chapter.estimate;
    written_ += chapter.bytes;
    chapters_.pop_front();
    --registered_;
    if (window_ > 0 && written_ > heldBytes_) {  // one thread has one arena
        releaseFreedPages();
        written_ = 0;
    }
}

}  // namespace EPUB::engine
