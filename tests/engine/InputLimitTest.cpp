// The input is refused as soon as it passes the size limit or shows it is no XML, so that an
// endless or binary stream costs neither its memory nor the time of reading it; on threads,
// where a file's bytes are checked and hashed on threads of their own, with the same outcome.
#include "ScratchFolder.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>
#include <fo2epub/EPUBEngine.h>
#include <xml/Dom.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace EPUB::engine {
namespace {

// A pipe that never ends: the prefix, then the filler byte for ever. Its length is unknown.
class EndlessStream : public Core::IO::Stream {
public:
    EndlessStream(std::string prefix, char filler) : prefix_(std::move(prefix)), filler_(filler) {}
    std::size_t read(void* destination, std::size_t count) override
    {
        auto* out = static_cast<char*>(destination);
        for (std::size_t i = 0; i < count; ++i, ++delivered_)
            out[i] = delivered_ < prefix_.size() ? prefix_[delivered_] : filler_;
        return count;
    }
    void write(const void*, std::size_t) override { throw Core::IOException("read only"); }
    std::uint64_t length() override { throw Core::IOException("a pipe has no length"); }
    void seek(std::int64_t, Core::IO::SeekOrigin) override { throw Core::IOException("a pipe cannot seek"); }
    std::uint64_t position() override { throw Core::IOException("a pipe has no position"); }
    std::uint64_t delivered_ = 0;

private:
    std::string prefix_;
    char filler_;
};

const std::string kBook = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:page-sequence "
                          "master-reference=\"m\"><fo:flow flow-name=\"b\"><fo:block>words</fo:block></fo:flow>"
                          "</fo:page-sequence></fo:root>";

constexpr std::uint64_t kMiB = 1 << 20;

// What the conversion threw: "IOException: ..." or "ParseException: ...", or "none".
std::string outcome(Core::SmartPtr<Core::IO::Stream> input, std::uint64_t limit, unsigned threads = 1)
{
    EPUBEngine::Options options;
    options.maxInputBytes = limit;
    options.threads = threads;
    try {
        EPUBEngine::process(input, Core::makeObject<Core::IO::MemoryStream>(), ".", options);
        return "none";
    } catch (const Xml::ParseException& e) {
        return std::string("ParseException: ") + e.what();
    } catch (const Core::IOException& e) {
        return std::string("IOException: ") + e.what();
    }
}

TEST(InputLimitTest, LongOrEndlessInputIsRefusedEarly)
{
    testing::ScratchFolder folder;
    const auto file = folder.path() / "book.fo";
    std::ofstream(file, std::ios::binary) << kBook << std::string(4 * kMiB, ' ');
    // Faults in the first chunk read and in a later one.
    const auto early = folder.path() / "early.fo";
    std::ofstream(early, std::ios::binary) << "<a>\n\xFF" << std::string(3 * kMiB, ' ');
    const auto late = folder.path() / "late.fo";
    std::ofstream(late, std::ios::binary) << kBook << std::string(3 * kMiB, '\n') << '\0' << std::string(kMiB, ' ');
    auto fileOf = [](const std::filesystem::path& path) {
        return [path] { return Core::makeObject<Core::IO::FileStream>(path, Core::IO::FileMode::Read); };
    };

    struct Case {
        const char* label;
        std::function<Core::SmartPtr<Core::IO::Stream>()> input;
        std::uint64_t limit;
        std::string expected;
        std::uint64_t mostRead;  // of an endless stream
    };
    const Case cases[] = {
        {"in memory, at the limit", [] { return Core::makeObject<Core::IO::MemoryStream>(kBook); }, kBook.size(),
         "none", 0},
        {"in memory, one byte over", [] { return Core::makeObject<Core::IO::MemoryStream>(kBook); }, kBook.size() - 1,
         "IOException: the input is longer than the limit of " + std::to_string(kBook.size() - 1) + " bytes", 0},
        {"a file longer than the limit", fileOf(file), 2 * kMiB,
         "IOException: the input is longer than the limit of 2 MiB", 0},
        {"a file within the limit", fileOf(file), 8 * kMiB, "none", 0},
        {"a file malformed at its start", fileOf(early), 8 * kMiB, "ParseException: 2:1: malformed UTF-8", 0},
        {"a file with a NUL chunks later", fileOf(late), 8 * kMiB,
         "ParseException: " + std::to_string(3 * kMiB + 1) + ":1: character U+0000 is not allowed in XML", 0},
        {"endless text", [] { return Core::makeObject<EndlessStream>("<a>", 'x'); }, 3 * kMiB,
         "IOException: the input is longer than the limit of 3 MiB", 5 * kMiB},
        {"endless NULs", [] { return Core::makeObject<EndlessStream>("", '\0'); }, std::uint64_t(2) << 30,
         "ParseException: 1:1: character U+0000 is not allowed in XML", 2 * kMiB},
        {"endless garbage after a start", [] { return Core::makeObject<EndlessStream>("<a>\n", '\xFF'); },
         std::uint64_t(2) << 30, "ParseException: 2:1: malformed UTF-8", 2 * kMiB},
    };
    for (unsigned threads : {1u, 4u})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + ", threads " + std::to_string(threads));
            const auto input = c.input();
            EXPECT_EQ(outcome(input, c.limit, threads), c.expected);
            if (auto* endless = dynamic_cast<EndlessStream*>(input.get())) EXPECT_LE(endless->delivered_, c.mostRead);
        }
}

// A file's bytes are hashed for the identifier as they are read, on a thread of their own
// when the conversion has threads: the book is the one its bytes give when handed over in memory.
TEST(InputLimitTest, AFileReadOnThreadsGivesTheBookOfItsBytes)
{
    testing::ScratchFolder folder;
    testing::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    const auto file = folder.path() / "book.fo";
    const std::string bytes = kBook + std::string(3 * kMiB + 5, ' ');
    std::ofstream(file, std::ios::binary) << bytes;
    auto convert = [](Core::SmartPtr<Core::IO::Stream> input, unsigned threads) {
        EPUBEngine::Options options;
        options.threads = threads;
        auto output = Core::makeObject<Core::IO::MemoryStream>();
        EPUBEngine::process(input, output, ".", options);
        return std::string(output->view());
    };
    const std::string inMemory = convert(Core::makeObject<Core::IO::MemoryStream>(bytes), 1);
    for (unsigned threads : {1u, 4u})
        EXPECT_EQ(convert(Core::makeObject<Core::IO::FileStream>(file, Core::IO::FileMode::Read), threads), inMemory)
            << "threads " << threads;
}

}  // namespace
}  // namespace EPUB::engine
