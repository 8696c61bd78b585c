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

namespace EPUB::engine {

// Carries each chapter fragment, in spine order, to the archive: rendered, put in its stored
// form and deflated on a pool of worker threads, one task a chapter, then registered with the
// package and written on the caller's thread in the order the fragments came, so the book's
// bytes do not depend on the thread count. A chapter that holds data: URIs takes the
// package's image store, which only the caller may touch in spine order: it is registered
// from its XHTML and deflated by a second task. At
// most two chapters per thread are held at once, and no more than `heldBytes` of estimated
// XHTML (but always one chapter): a chapter on its way costs a few times that, so on many
// threads a book of large chapters would otherwise hold a good part of itself again. The
// pages the workers freed are given back after each `heldBytes` of XHTML written, so that
// the threads' allocators do not each keep the largest chapters they saw. With one thread
// every fragment is done before add() returns.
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
    };

    // What a chapter's task gives: its entry, or its XHTML when the images need the caller.
    struct Rendered {
        std::size_t bytes = 0;                         // of its XHTML
        Core::SmartPtr<Core::IO::MemoryStream> xhtml;  // holding data: URIs; else empty
        StoredContent stored;                          // without its bytes, which went into the entry
        Zip::PreparedEntry entry;
        HTML::RenderedFacts facts;        // for the package, with the file
        std::exception_ptr entryFailure;  // reported when the entry is written, as a deflate's
    };

    struct Chapter {
        std::string fileName;
        int index = 0;
        std::size_t estimate = 0;  // of its XHTML, by the plan
        std::size_t bytes = 0;     // of its XHTML, once rendered
        bool front = false;
        bool continuation = false;
        std::future<Rendered> rendered;         // while its task runs
        EPUBDocument::RegisteredFile file;      // once registered
        Rendered done;                          // once registered
        std::future<Zip::PreparedEntry> entry;  // while it deflates, for one holding data: URIs
    };

    // Registers the rendered chapters and writes the deflated ones, in order; waits for the
    // oldest while more than the window holds, or for all of them when draining.
    void advance(bool drain);
    void registerNext();
    void writeOldest();

    EPUBDocument& document_;
    const RenderContext& context_;
    std::size_t window_;
    std::size_t heldBytes_;
    std::size_t held_ = 0;     // the estimates of the chapters on their way
    std::size_t written_ = 0;  // XHTML bytes written since freed pages were last given back
    // Its tasks hold what they work on; the pool drops or finishes them as it goes.
    WorkerPool<WorkerState> pool_;
    std::deque<Chapter> chapters_;
    std::size_t registered_ = 0;  // how many of the oldest chapters are registered
};

}  // namespace EPUB::engine
