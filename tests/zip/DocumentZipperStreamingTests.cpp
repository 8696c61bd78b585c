// The archive goes out as entries come; nothing waits for finish() but the central directory.
#include <zip/DocumentZipper.h>

#include <core/io/MemoryStream.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Core::SmartPtr;
using Core::IO::MemoryStream;

TEST(ZipStreaming, EachEntryIsOnTheStreamWhenAddReturns)
{
    struct EntryCase {
        const char* name;
        std::string bytes;
    };
    const EntryCase cases[] = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", "<container/>"},
        {"OEBPS/empty.html", ""},
    };
    SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
    SmartPtr<DocumentZipper> zipper = Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
    std::uint64_t expected = 0;
    std::uint64_t directory = 22;  // the end record
    for (const EntryCase& c : cases) {
        zipper->addEntry(c.name, c.bytes, 0);
        expected += 30 + std::string(c.name).size() + c.bytes.size();  // local header, name, data
        directory += 46 + std::string(c.name).size();
        EXPECT_EQ(output->length(), expected) << c.name;
        EXPECT_EQ(output->view().substr(output->length() - c.bytes.size()), c.bytes) << c.name;
    }
    zipper->finish();
    EXPECT_EQ(output->length(), expected + directory);
}

TEST(ZipStreaming, FinishTwiceWritesNothingMore)
{
    SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
    SmartPtr<DocumentZipper> zipper = Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
    zipper->addEntry("a.txt", "a", -1);
    zipper->finish();
    const std::uint64_t length = output->length();
    zipper->finish();
    // Runs the destructor, which completes an unfinished archive but must add nothing to this one.
    zipper.reset();
    EXPECT_EQ(output->length(), length);
}

}  // namespace
