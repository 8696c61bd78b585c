#pragma once

#include "engine/ChapterCutter.h"
#include "engine/FoRendering.h"
#include "engine/WorkerPool.h"

#include "package/EPUBDocument.h"

#include <zip/DocumentZipper.h>

#include <cstddef>
#include <deque>
#include <exception>
#include <future>
#include <string>
#include <vector>

namespace EPUB::engine {

// Carries each chapter fragment, in spine order, to the archive: rendered, put in its stored
// form and deflated on a pool of worker threads, then registered with the
// package and written on the caller's thread in the order the fragments came, so the book's
// bytes do not depend on the thread count. A chapter that holds data: URIs takes the
// package's image store, which only the caller may touch in spine order: it is registered
// from its XHTML and deflated by a second task. At
// most two chapters per thread are held at once, and no more than `heldBytes` of estimated
// XHTML (but always one chapter): a chapter on its way costs a few times that, so on many
// threads a book of large chapters would otherwise hold a good part of itself again. The
// pages the workers freed are given back after each `heldBytes` of XHTML written, so that
// the threads' allocators do not each keep the largest chapters they saw. With one thread
// every fragment is done before add() returns. On several, consecutive chapters go to one
// task until they reach `kBatchBytes` of estimated XHTML: a book of many small chapters
// would otherwise cost the caller a hand-off (a task, a future, the queue's lock) for each.
class ChapterPipeline {
public:
    ChapterPipeline(EPUBDocument& document, const RenderContext& context, unsigned threads, std::size_t heldBytes);
    ChapterPipeline(const ChapterPipeline&) = delete;
    ChapterPipeline& operator=(const ChapterPipeline&) = delete;

    void add(ChapterFragment& fragment);
    // Writes every chapter still on its way; rethrows the first failure.
    void finish() { advance(true); }

private:
    struct WorkerState {
        Zip::EntryPreparer preparer;
        // The thread's memos, from one chapter to the next: a repeated paragraph anywhere in
        // the book is resolved once per thread.
        HTML::RenderSession session;
    };

    // What a chapter's task gives: its entry, or its XHTML when the images need the caller.
    struct Rendered {
        std::size_t bytes = 0;                         // of its XHTML
        Core::SmartPtr<Core::IO::MemoryStream> xhtml;  // holding data: URIs; else empty
        StoredContent stored;                          // without its bytes, which went into the entry
        Zip::PreparedEntry entry;
        HTML::RenderedFacts facts;         // for the package, with the file
        std::exception_ptr entryFailure;   // reported when the entry is written, as a deflate's
        std::exception_ptr renderFailure;  // reported when it is registered; its batch stops there
    };

    // What a task renders, one fragment of its batch.
    struct Work {
        FragmentMarkup xml;
        Core::String fileName;
        Core::String chapterId;
        std::size_t estimate = 0;  // of its XHTML, by the plan
    };

    struct Chapter {
        std::string fileName;
        int index = 0;
        std::size_t estimate = 0;  // of its XHTML, by the plan
        std::size_t bytes = 0;     // of its XHTML, once rendered
        bool front = false;
        bool continuation = false;
        // While its task runs, on the first chapter of a batch: the batch's chapters, in order.
        std::future<std::vector<Rendered>> rendered;
        bool arrived = false;  // `done` holds what its task gave
        bool endsBatch = false;
        EPUBDocument::RegisteredFile file;      // once registered
        Rendered done;                          // once arrived
        std::future<Zip::PreparedEntry> entry;  // while it deflates, for one holding data: URIs
    };

    // Registers the rendered chapters and writes the deflated ones, in order; waits for the
    // oldest while more than the window holds, or for all of them when draining.
    void advance(bool drain);
    void submitBatch();
    void registerNext();
    void writeOldest();

    EPUBDocument& document_;
    const RenderContext& context_;
    std::size_t window_;
    std::size_t heldBytes_;
    std::size_t held_ = 0;     // the estimates of the chapters on their way
    std::size_t written_ = 0;  // XHTML bytes written since freed pages were last given back
    std::size_t batchBytes_;   // a batch is handed on once its estimates reach this
    std::size_t tasks_ = 0;    // batches on their way, each until its last chapter is written
    // Its tasks hold what they work on; the pool drops or finishes them as it goes.
    WorkerPool<WorkerState> pool_;
    std::deque<Chapter> chapters_;  // handed on, in spine order
    // The batch being gathered: its chapters, not yet in chapters_, and their fragments.
    std::vector<Chapter> batch_;
    std::vector<Work> work_;
    std::size_t batchHeld_ = 0;   // the estimates of the batch being gathered
    std::size_t registered_ = 0;  // how many of the oldest chapters are registered
};

}  // namespace EPUB::engine
