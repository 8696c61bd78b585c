// generateHTML alone: parse, resolve and emit, reported as bytes of FO per second.
#include <html/HTMLEngine.h>

#include <core/io/MemoryStream.h>

#include <support/Corpus.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Opening is not checked here: a file that cannot be opened gives an empty string, which
// renderBook takes as the sign that the book is missing.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both benchmarks of this group share this loop. The text is read by the caller, so disk access
// stays outside the timing.
void renderBook(benchmark::State& state, const std::string& fo, const std::filesystem::path& file)
{
    if (fo.empty()) {
        // An absent book marks the benchmark as skipped with an error, and the return keeps the
        // timed loop from running on nothing.
        state.SkipWithError(("book not found: " + file.string()).c_str());
        return;
    }
    std::size_t outputBytes = 0;
    for (auto _ : state) {
        Core::SmartPtr<Core::IO::MemoryStream> in(new Core::IO::MemoryStream(fo));
        Core::SmartPtr<Core::IO::MemoryStream> out(new Core::IO::MemoryStream());
        HTML::HTMLEngine::generateHTML(in, out, HTML::HtmlOuptSettings());
        outputBytes = out->bytes().size();
        benchmark::DoNotOptimize(outputBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fo.size()));
    state.counters["xhtml_MB"] = static_cast<double>(outputBytes) / 1e6;
}

void BM_RenderBenchBook(benchmark::State& state)
{
    // The benchmark library may call this function several times while it settles the number of
    // iterations; the static reads the file on the first call only.
    static const std::string fo = readFile(FO2EPUB_BENCH_BOOK);
    renderBook(state, fo, FO2EPUB_BENCH_BOOK);
}
BENCHMARK(BM_RenderBenchBook)->Unit(benchmark::kMillisecond);

void BM_RenderLinuxDictionary(benchmark::State& state)
{
    static const std::filesystem::path file = TestSupport::corpusBook("Linux-Dictionary");
    static const std::string fo = readFile(file);
    renderBook(state, fo, file);
}
BENCHMARK(BM_RenderLinuxDictionary)->Unit(benchmark::kMillisecond);

}  // namespace
