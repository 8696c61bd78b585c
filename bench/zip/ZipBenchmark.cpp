// Zipping a book's worth of XHTML (about 20 MB in 250 chapters) at the levels worth weighing.
// Reports throughput in input bytes per second (binary megabytes) and the ratio of archive
// to input size.
#include <zip/DocumentZipper.h>

#include <core/io/MemoryStream.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// 250 chapters of 80 KiB come to 20,480,000 bytes, a little more in practice because a chapter
// ends only after the paragraph that reaches its size.
constexpr std::size_t chapterCount = 250;
constexpr std::size_t chapterSize = 80 * 1024;

// A linear congruential step that relies on unsigned wrap-around. The low bits of such a generator
// repeat quickly, so the upper 31 are returned. Results are therefore below 2^31, and the caller's
// state advances with each call.
std::uint64_t nextRandom(std::uint64_t& state)
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
}

// A few thousand made-up words from syllables, so that the text has the vocabulary of prose.
std::vector<std::string> makeVocabulary()
{
    static const char* const syllables[] = {"ta",  "re", "in", "con",   "ver",  "sion", "of", "the",  "ment", "al",
                                            "pro", "ex", "an", "or",    "ing",  "ed",   "de", "form", "at",   "ly",
                                            "com", "pa", "ge", "struc", "ture", "el",   "e",  "is",   "un",   "der"};
    std::vector<std::string> words;
    // A fixed seed makes the vocabulary, and so the input of the benchmark, the same in each run.
    std::uint64_t state = 7;
    for (int i = 0; i < 4000; ++i) {
        std::string word;
        // One to four syllables per word. Duplicates are kept, so there may be fewer than 4000
        // distinct words.
        for (std::uint64_t n = 1 + nextRandom(state) % 4; n > 0; --n)
            word += syllables[nextRandom(state) % std::size(syllables)];
        words.push_back(word);
    }
    return words;
}

// Word groups that recur, as phrases do in prose; random words alone would be far harder
// to compress than any book.
std::vector<std::string> makePhrases(const std::vector<std::string>& words)
{
    // The words must not be empty, since their number is used as a divisor below.
    std::vector<std::string> phrases;
    std::uint64_t state = 11;
    for (int i = 0; i < 3000; ++i) {
        std::string phrase;
        for (std::uint64_t n = 2 + nextRandom(state) % 5; n > 0; --n) {
            // The product of two even draws, divided by the size, leans towards low indexes: with
            // 4000 words, draws of 2000 and 2000 pick word 1000. The largest draws, 3999 and 3999,
            // give 3998, so the index stays in range.
            const std::uint64_t a = nextRandom(state) % words.size();
            const std::uint64_t b = nextRandom(state) % words.size();
            phrase += words[a * b / words.size()];  // skewed towards the first words
            // A space goes between words only; the caller adds what follows the phrase.
            phrase += n > 1 ? " " : "";
        }
        phrases.push_back(phrase);
    }
    return phrases;
}

// Paragraphs and inlines with the repeated style attributes of rendered XSL-FO.
std::string makeChapter(const std::vector<std::string>& phrases, std::uint64_t& state)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
        "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<head><title>Chapter</title></head><body>\n";
    // The size is tested before each paragraph, so the last one may carry the text past
    // chapterSize, and the closing tags come on top.
    for (int paragraph = 0; text.size() < chapterSize; ++paragraph) {
        text += "<p id=\"p" + std::to_string(paragraph) +
                "\" style=\"margin-top:6pt;margin-bottom:6pt;text-indent:12pt;text-align:justify\">";
        // Three to fourteen phrases per paragraph.
        const std::uint64_t length = 3 + nextRandom(state) % 12;
        for (std::uint64_t w = 0; w < length; ++w) {
            const std::uint64_t a = nextRandom(state) % phrases.size();
            const std::uint64_t b = nextRandom(state) % phrases.size();
            // Skewed like the words within a phrase, so that some phrases recur far more often
            // than others.
            const std::string& phrase = phrases[a * b / phrases.size()];
            // The phrases at positions 2, 7 and 12 become italic spans, which spreads inline
            // markup evenly through the text.
            if (w % 5 == 2)
                text += "<span style=\"font-style:italic;color:#336699\">" + phrase + "</span>";
            else
                text += phrase;
            // A full stop follows each third phrase and the last one. With five phrases, the
            // separators are space, space, full stop, space, full stop.
            text += w + 1 < length ? (w % 3 == 2 ? ". " : " ") : ".";
        }
        text += "</p>\n";
    }
    text += "</body></html>\n";
    return text;
}

// FO2EPUB_ZIP_BENCH_INPUT names a file (a rendered book, say) to zip instead, cut into
// chapter-sized entries.
std::vector<std::string> chaptersOfFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> chapters;
    // Cuts fall at fixed byte offsets, even inside a tag or a character, which does not matter to
    // compression. The last piece may be shorter, and an empty file gives no chapters.
    for (std::size_t start = 0; start < text.size(); start += chapterSize)
        chapters.push_back(text.substr(start, chapterSize));
    return chapters;
}

const std::vector<std::string>& book()
{
    // Built on the first call and then shared, so that each level compresses the same chapters and
    // none of the timings includes making them.
    static const std::vector<std::string> chapters = [] {
        if (const char* path = std::getenv("FO2EPUB_ZIP_BENCH_INPUT")) return chaptersOfFile(path);
        const std::vector<std::string> phrases = makePhrases(makeVocabulary());
        std::vector<std::string> result;
        // One state runs through all the chapters, so that they differ from one another; seeding
        // it per chapter would repeat the same text.
        std::uint64_t state = 42;
        for (std::size_t i = 0; i < chapterCount; ++i) result.push_back(makeChapter(phrases, state));
        return result;
    }();
    return chapters;
}

void zipBook(benchmark::State& state)
{
    // The compression level, as given by the Arg calls at the registration.
    const int level = static_cast<int>(state.range(0));
    const std::vector<std::string>& chapters = book();
    std::size_t inputSize = 0;
    for (const std::string& chapter : chapters) inputSize += chapter.size();
    std::uint64_t archiveSize = 0;
    for (auto _ : state) {
        Core::SmartPtr<Core::IO::MemoryStream> output = Core::makeObject<Core::IO::MemoryStream>();
        // Room for the whole input is set aside first, so that growing the buffer disturbs the
        // timing less.
        output->reserve(inputSize);
        {
            // The inner block destroys the zipper before the length of the output is read.
            Core::SmartPtr<DocumentZipper> zipper =
                Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
            // An EPUB has its mimetype entry first and uncompressed, hence level 0 whatever level
            // is being measured.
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
    // Below 1 when the archive is smaller than the chapters. Entry headers and the mimetype count
    // towards the archive but not the input.
    state.counters["ratio"] = static_cast<double>(archiveSize) / static_cast<double>(inputSize);
}

BENCHMARK(zipBook)->ArgName("level")->Arg(0)->Arg(1)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
