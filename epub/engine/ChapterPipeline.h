#pragma once

#include "engine/ChapterCutter.h"
#include "engine/FoRendering.h"
#include "engine/WorkerPool.h"

#include "package/EPUBDocument.h"

#include <zip/DocumentZipper.h>

#include <cstddef>
#include <deque>
#include <future>
#include <string>

namespace EPUB::engine {

// Carries each chapter fragment, in spine order, to the archive: rendered and deflated on a
// pool of worker threads, registered with the package and written on the caller's thread in
// the order the fragments came, so the book's bytes do not depend on the thread count. At
// most two chapters per thread are held at once; on more than one thread, the pages the
// workers freed are given back to the system after each `releaseEvery` bytes of XHTML
// written, so that the threads' allocators do not each keep the largest chapters they saw.
// With one thread every fragment is done before add() returns.
class ChapterPipeline {
public:
    ChapterPipeline(EPUBDocument& document, const RenderContext& context, unsigned threads, std::size_t releaseEvery);
    ChapterPipeline(const ChapterPipeline&) = delete;
    ChapterPipeline& operator=(const ChapterPipeline&) = delete;

    void add(ChapterFragment& fragment);
    // Writes every chapter still on its way; rethrows the first failure.
    void finish() { advance(true); }

private:
    struct WorkerState {
        Zip::EntryPreparer preparer;
    };

    struct Chapter {
        std::string fileName;
        int index = 0;
        std::size_t bytes = 0;  // of its XHTML
        bool front = false;
        bool continuation = false;
        std::future<Core::SmartPtr<Core::IO::MemoryStream>> xhtml;  // while it renders
        EPUBDocument::RegisteredFile file;                          // once registered
        std::future<Zip::PreparedEntry> entry;                      // while it deflates
    };

    // Registers the rendered chapters and writes the deflated ones, in order; waits for the
    // oldest while more than the window holds, or for all of them when draining.
    void advance(bool drain);
    void registerNext();
    void writeOldest();

    EPUBDocument& document_;
    const RenderContext& context_;
    std::size_t window_;
    std::size_t releaseEvery_;
    std::size_t written_ = 0;  // XHTML bytes written since freed pages were last given back
    // Its tasks hold what they work on; the pool drops or finishes them as it goes.
    WorkerPool<WorkerState> pool_;
    std::deque<Chapter> chapters_;
    std::size_t registered_ = 0;  // how many of the oldest chapters are registered
};

}  // namespace EPUB::engine
