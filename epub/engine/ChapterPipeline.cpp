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
    chapter.rendered = pool_.submit([xml = std::move(fragment.xml), fileName = Core::String(chapter.fileName),
                                     chapterId = Core::String(fragment.chapterId), &context = context_,
                                     form = document_.contentForm()](WorkerState& state) mutable {
        auto fo = Core::makeObject<Core::IO::MemoryStream>();
        wrapXmlIntoFo(xml, *fo);
        xml = FragmentMarkup();
        auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
        Rendered done;
        done.facts = renderFoToHtml(fo, xhtml, fileName, context, chapterId);
        fo = nullptr;
        done.bytes = xhtml->view().size();
        if (ImageStore::holdsDataUri(xhtml->view())) {
            done.xhtml = std::move(xhtml);
            return done;
        }
        done.stored = form.store(xhtml->view());
        try {
            const std::string_view bytes =
                done.stored.rewritten ? std::string_view(*done.stored.rewritten) : xhtml->view();
            done.entry = state.preparer.prepare(EPUBDocument::contentEntryName(fileName), bytes, -1);
        } catch (...) {
            done.entryFailure = std::current_exception();
        }
        done.stored.rewritten.reset();
        return done;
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
    chapter.done = chapter.rendered.get();  // rethrows a rendering failure
    chapter.bytes = chapter.done.bytes;
    warnIfTooLarge(Core::String(chapter.fileName), chapter.bytes, context_);
    ++registered_;
    Core::SmartPtr<Core::IO::MemoryStream> xhtml = std::move(chapter.done.xhtml);
    const Core::String name(chapter.fileName);
    chapter.file = xhtml
                       ? document_.registerFile(xhtml->view(), name, chapter.index, chapter.front, chapter.continuation)
                       : document_.registerStored(std::move(chapter.done.stored), name, chapter.index, chapter.front,
                                                  chapter.continuation);
    if (chapter.file.entryName.empty()) return;  // its place was taken: nothing to store
    document_.noteRendered(chapter.done.facts);
    if (!xhtml) return;  // deflated with its rendering
    chapter.entry = pool_.submit(
        [xhtml, rewritten = std::move(chapter.file.rewritten), name = chapter.file.entryName](WorkerState& state) {
            std::string_view bytes = rewritten ? std::string_view(*rewritten) : xhtml->view();
            return state.preparer.prepare(name, bytes, -1);
        });
}

void ChapterPipeline::writeOldest()
{
    Chapter& chapter = chapters_.front();
    if (chapter.entry.valid()) {
        document_.storeRegistered(chapter.entry.get(), chapter.file);
    } else if (!chapter.file.entryName.empty()) {  // deflated with its rendering
        if (chapter.done.entryFailure) std::rethrow_exception(chapter.done.entryFailure);
        document_.storeRegistered(std::move(chapter.done.entry), chapter.file);
    }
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
