// Zipping a book's worth of XHTML (about 20 MB in 250 chapters) at the levels worth weighing.
// Reports throughput in input bytes per second and the ratio of archive to input size.
#include <zip/DocumentZipper.h>

#include <core/io/MemoryStream.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t chapterCount = 250;
constexpr std::size_t chapterSize = 80 * 1024;

// Markup around varied prose: repetitive tags, words drawn at random, as in rendered books.
std::string makeChapter(std::uint64_t& state)
{
    static const char* const words[] = {
        "the", "of", "and", "a", "to", "in", "is", "that", "for", "it", "as", "with", "was", "on",
        "document", "chapter", "section", "figure", "table", "reader", "formatting", "object", "page",
        "sequence", "bookmark", "archive", "compression", "paragraph", "inline", "block", "property",
        "margin", "indent", "border", "character", "language", "converter", "element", "attribute",
        "namespace", "stylesheet", "rendering", "structure", "content", "example", "number", "value",
    };
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(state >> 33);
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                       "<head><title>Chapter</title></head><body>\n";
    for (int paragraph = 0; text.size() < chapterSize; ++paragraph) {
        text += "<p id=\"p" + std::to_string(paragraph) + "\" style=\"margin-top:6pt;text-indent:12pt\">";
        const std::size_t length = 20 + next() % 80;
        for (std::size_t w = 0; w < length; ++w) {
            if (w % 17 == 5)
                text += "<em>";
            text += words[next() % std::size(words)];
            if (w % 17 == 7)
                text += "</em>";
            text += w + 1 < length ? " " : ".";
        }
        text += "</p>\n";
    }
    text += "</body></html>\n";
    return text;
}

const std::vector<std::string>& book()
{
    static const std::vector<std::string> chapters = [] {
        std::vector<std::string> result;
        std::uint64_t state = 42;
        for (std::size_t i = 0; i < chapterCount; ++i)
            result.push_back(makeChapter(state));
        return result;
    }();
    return chapters;
}

void zipBook(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    const std::vector<std::string>& chapters = book();
    std::size_t inputSize = 0;
    for (const std::string& chapter : chapters)
        inputSize += chapter.size();
    std::uint64_t archiveSize = 0;
    for (auto _ : state) {
        Core::SmartPtr<Core::IO::MemoryStream> output = Core::makeObject<Core::IO::MemoryStream>();
        output->reserve(inputSize);
        {
            Core::SmartPtr<DocumentZipper> zipper =
                Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
            zipper->addEntry("mimetype", "application/epub+zip", 0);
            for (std::size_t i = 0; i < chapters.size(); ++i)
                zipper->addEntry("OEBPS/c" + std::to_string(i) + ".html", chapters[i], level);
            zipper->finish();
        }
        archiveSize = output->length();
        benchmark::DoNotOptimize(archiveSize);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inputSize));
    state.counters["input_MB"] = static_cast<double>(inputSize) / 1e6;
    state.counters["ratio"] = static_cast<double>(archiveSize) / static_cast<double>(inputSize);
}

BENCHMARK(zipBook)->ArgName("level")->Arg(0)->Arg(1)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
