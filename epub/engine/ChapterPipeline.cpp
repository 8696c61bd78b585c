#include "engine/ChapterPipeline.h"

#include "engine/ChapterWrapper.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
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

// Enough chapters that a hand-off costs the caller little beside the chapters' own work, few
// enough that every thread of a book of small chapters gets a share of the window.
constexpr std::size_t kBatchBytes = std::size_t{128} << 10;
constexpr std::size_t kBatchChapters = 64;  // for chapters the plan thought nearly empty

// A content file's entry, deflated from its stored form: the rewritten text when storing
// changed it, else the XHTML as rendered.
Zip::PreparedEntry deflated(Zip::EntryPreparer& preparer, const std::string& entryName, std::string_view xhtml,
                            const std::optional<std::string>& rewritten)
{
    return preparer.prepare(entryName, rewritten ? std::string_view(*rewritten) : xhtml, -1);
}

}  // namespace

ChapterPipeline::ChapterPipeline(EPUBDocument& document, const RenderContext& context, unsigned threads,
                                 std::size_t heldBytes)
    : document_(document), context_(context), window_(threads <= 1 ? 0 : 2 * std::size_t{threads}),
      heldBytes_(heldBytes), batchBytes_(threads <= 1 ? 0 : kBatchBytes), pool_(threads)
{
}

void ChapterPipeline::add(ChapterFragment& fragment)
{
    // A large chapter goes alone, so the small ones before it need not wait for it.
    if (fragment.estimatedBytes >= batchBytes_) submitBatch();
    Chapter chapter;
    chapter.fileName = std::move(fragment.fileName);
    chapter.index = fragment.index;
    chapter.estimate = fragment.estimatedBytes;
    held_ += chapter.estimate;
    batchHeld_ += chapter.estimate;
    chapter.front = fragment.front;
    chapter.continuation = fragment.continuation;
    work_.push_back(Work{std::move(fragment.xml), Core::String(chapter.fileName), Core::String(fragment.chapterId),
                         chapter.estimate});
    batch_.push_back(std::move(chapter));
    // A batch waits for more only while the window has room for what it holds.
    if (batchHeld_ >= batchBytes_ || batch_.size() >= kBatchChapters || held_ > heldBytes_) submitBatch();
    advance(false);
}

void ChapterPipeline::submitBatch()
{
    if (batch_.empty()) return;
    batch_.front().rendered = pool_.submit(
        [work = std::move(work_), &context = context_, form = document_.contentForm()](WorkerState& state) mutable {
            std::vector<Rendered> batch;
            batch.reserve(work.size());
            for (Work& chapter : work) {
                auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
                Rendered& done = batch.emplace_back();
                try {
                    done.facts = renderPartToHtml(wrapXmlIntoFo(chapter.xml), chapter.xml.wholes(), chapter.estimate,
                                                  xhtml, chapter.fileName, context, chapter.chapterId, state.session);
                } catch (...) {  // reported when its chapter is registered, after the ones before it
                    done.renderFailure = std::current_exception();
                    break;
                }
                chapter.xml = FragmentMarkup();
                done.bytes = xhtml->view().size();
                if (ImageStore::holdsDataUri(xhtml->view())) {
                    done.xhtml = std::move(xhtml);
                    continue;
                }
                done.stored = form.store(xhtml->view());
                try {
                    done.entry = deflated(state.preparer, EPUBDocument::contentEntryName(chapter.fileName),
                                          xhtml->view(), done.stored.rewritten);
                } catch (...) {
                    done.entryFailure = std::current_exception();
                }
                done.stored.rewritten.reset();
            }
            return batch;
        });
    work_ = std::vector<Work>();
    batch_.back().endsBatch = true;
    for (Chapter& chapter : batch_) chapters_.push_back(std::move(chapter));
    batch_.clear();
    batchHeld_ = 0;
    ++tasks_;
}

void ChapterPipeline::advance(bool drain)
{
    for (;;) {
        if (drain) submitBatch();
        const bool full = drain ? !chapters_.empty()
                                : tasks_ > window_ || (chapters_.size() + batch_.size() > 1 && held_ > heldBytes_);
        while (
            registered_ < chapters_.size() &&
            (chapters_[registered_].arrived || isReady(chapters_[registered_].rendered) || (full && registered_ == 0)))
            registerNext();
        if (registered_ > 0 && (full || isReady(chapters_.front().entry))) {
            writeOldest();
            continue;
        }
        if (!full || chapters_.empty()) return;
    }
}

void ChapterPipeline::registerNext()
{
    Chapter& chapter = chapters_[registered_];
    if (!chapter.arrived) {  // the first of its batch
        std::vector<Rendered> batch = chapter.rendered.get();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            chapters_[registered_ + i].done = std::move(batch[i]);
            chapters_[registered_ + i].arrived = true;
        }
    }
    if (chapter.done.renderFailure) std::rethrow_exception(chapter.done.renderFailure);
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
    chapter.entry =
        pool_.submit([xhtml, rewritten = std::move(chapter.file.rewritten), name = chapter.file.entryName](
                         WorkerState& state) { return deflated(state.preparer, name, xhtml->view(), rewritten); });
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
    if (chapter.endsBatch) --tasks_;
    chapters_.pop_front();
    --registered_;
    if (window_ > 0 && written_ > heldBytes_) {  // one thread has one arena
        // On a worker: the trim waits for each arena's lock, and the caller bounds the book.
        (void)pool_.submit([](WorkerState&) { releaseFreedPages(); });
        written_ = 0;
    }
}

}  // namespace EPUB::engine
