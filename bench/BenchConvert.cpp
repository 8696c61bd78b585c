// The conversion's stages on the generated book: chapter planning and cutting, rendering the
// whole FO, and the whole conversion in memory. Throughputs are in bytes of FO.
#include "BenchBook.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPlan.h"
#include "engine/FoTree.h"

#include <core/io/MemoryStream.h>
#include <fo2epub/EPUBEngine.h>
#include <html/HTMLEngine.h>
#include <xml/Dom.h>

#include <benchmark/benchmark.h>

namespace {

// Parsing the FO and finding the page sequences and the bookmark tree happen once, before the
// loop, so only planning and cutting are timed. The throughput still counts the bytes of the whole
// FO.
void BM_ChapterCut(benchmark::State& state)
{
    const auto& fo = Bench::book();
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseMemory(fo);
    auto* root = parser->getDocument()->getRootNode();
    auto sequences = EPUB::engine::childElementsNamed(root, "page-sequence");
    EPUB::engine::BookmarkIndex bookmarks(EPUB::engine::firstChildNamed(root, "bookmark-tree"));
    // Declared outside the loop so that the counter below can read the value after the last pass.
    std::size_t chapters = 0;
    for (auto _ : state) {
        auto plan = EPUB::engine::planChapters(sequences, bookmarks);
        auto fragments = EPUB::engine::cutChapters(sequences, plan);
        chapters = fragments.size();
        benchmark::DoNotOptimize(fragments.data());
    }
    state.counters["chapters"] = double(chapters);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fo.size()));
}
BENCHMARK(BM_ChapterCut)->Unit(benchmark::kMillisecond);

// The renderer alone, on the whole book as one document.
void BM_RenderWhole(benchmark::State& state)
{
    const auto& fo = Bench::book();
    for (auto _ : state) {
        // Both streams are made anew for each pass, so that each rendering reads from the start
        // and writes into an empty output. Making them is part of the measured time.
        auto in = Core::makeObject<Core::IO::MemoryStream>(fo);
        auto out = Core::makeObject<Core::IO::MemoryStream>();
        HTML::HtmlOuptSettings settings;
        settings.fileName = "root.html";
        HTML::HTMLEngine::generateHTML(in, out, settings);
        // Using the length keeps the compiler from treating the rendering's result as unused.
        benchmark::DoNotOptimize(out->length());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fo.size()));
}
BENCHMARK(BM_RenderWhole)->Unit(benchmark::kMillisecond);

// Measures the conversion through the library's public entry point, from FO bytes in memory to a
// finished book in memory. The size of the last book is reported beside the throughput, so that a
// change in speed can be weighed against a change in size.
void BM_Convert(benchmark::State& state)
{
    const auto& fo = Bench::book();
    std::size_t size = 0;
    for (auto _ : state) {
        auto in = Core::makeObject<Core::IO::MemoryStream>(fo);
        auto out = Core::makeObject<Core::IO::MemoryStream>();
        EPUB::EPUBEngine::process(in, out, ".");
        size = out->length();
    }
    state.counters["epub_bytes"] = double(size);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fo.size()));
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

}  // namespace
