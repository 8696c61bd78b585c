/*
 * Checks the memory and file streams and the range checks on reads and writes that go through a
 * ByteArray. The memory tests follow one position that reads, writes and seeks all share, so their
 * steps depend on the order they stand in. The file tests look at what reaches the disk or
 * standard output, and at when errors surface: on opening, on writing after a close, or on the
 * close itself.
 */
#include <core/ByteArray.h>
#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Core;
using namespace Core::IO;

// Reads the file with the standard library, so that what FileStream wrote is not checked by
// FileStream itself.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(MemoryStream, WritesReadsAndSeeks)
{
    auto stream = makeObject<MemoryStream>();
    EXPECT_EQ(stream->length(), 0u);
    stream->write("hello world", 11);
    EXPECT_EQ(stream->position(), 11u);
    stream->seek(6, SeekOrigin::Begin);
    // Six bytes from position 6 replace the five of "world" and add one, which makes the length
    // 12.
    stream->write("WORLD!", 6);  // overwrites and extends
    EXPECT_EQ(stream->view(), "hello WORLD!");
    stream->seek(-6, SeekOrigin::End);
    char buffer[16] = {};
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 6), "WORLD!");
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0u);
    // Two past the end of 12 is position 14; the write there leaves bytes 12 and 13 zero and
    // brings the length to 15.
    stream->seek(2, SeekOrigin::End);  // beyond the end: the gap fills with zeros
    stream->write("x", 1);
    EXPECT_EQ(stream->view(), std::string("hello WORLD!\0\0x", 15));
    stream->seek(-3, SeekOrigin::Current);
    EXPECT_EQ(stream->position(), 12u);
    // A position before the start is refused, while one beyond the end is allowed.
    EXPECT_THROW(stream->seek(-1, SeekOrigin::Begin), IOException);
    EXPECT_EQ(stream->getBuffer().size(), 15u);
    // Taking the bytes empties the stream and rewinds it, unlike getBuffer, after which all 15 are
    // still there.
    EXPECT_EQ(stream->takeBytes().size(), 15u);
    EXPECT_EQ(stream->length(), 0u);
    EXPECT_EQ(stream->position(), 0u);
}

TEST(MemoryStream, AppendsItsOwnBytes)
{
    auto stream = makeObject<MemoryStream>(std::string_view("abc"));
    stream->seek(0, SeekOrigin::End);
    // The source is the stream's own buffer, which may move when it grows, so write must not read
    // through the old pointer afterwards. Twelve doublings turn 3 bytes into 12,288.
    for (int i = 0; i < 12; ++i) stream->write(stream->view().data(), stream->view().size());  // grows past capacity
    EXPECT_EQ(stream->length(), 3u << 12);
    EXPECT_EQ(stream->view().substr(stream->view().size() - 6), "abcabc");
}

TEST(Stream, ByteArrayRangesAreChecked)
{
    auto stream = makeObject<MemoryStream>(std::string_view("abcdef"));
    ByteArray buffer(4);
    EXPECT_EQ(stream->read(buffer, 1, 3), 3u);
    EXPECT_EQ(std::string(buffer.view().substr(1)), "abc");
    // Offset 2 plus 3 bytes would end at 5 in a buffer of 4.
    EXPECT_THROW(stream->read(buffer, 2, 3), ArgumentException);
    // An offset beyond the end is refused even when no bytes are asked for.
    EXPECT_THROW(stream->read(buffer, 5, 0), ArgumentException);
    // Adding 3 to the largest size_t wraps round to 2, so a check that simply sums offset and
    // count would let this through.
    EXPECT_THROW(stream->write(buffer, 3, static_cast<std::size_t>(-1)), ArgumentException);
    stream->seek(0, SeekOrigin::End);
    stream->write(buffer, 1, 2);
    EXPECT_EQ(stream->view(), "abcdefab");
}

TEST(ByteArray, LoadFromStreamReadsFromThePosition)
{
    SmartPtr<Stream> stream = makeObject<MemoryStream>(std::string_view("0123456789"));
    stream->seek(4, SeekOrigin::Begin);
    ByteArray bytes;
    bytes.loadFromStream(stream);
    EXPECT_EQ(bytes.view(), "456789");
    EXPECT_EQ(ByteArray(3, true).view(), std::string(3, '\0'));
}

TEST(FileStream, WritesAndReadsAFile)
{
    TempFolder temp;
    const std::string path = temp.file("out.bin");
    {
        auto out = makeObject<FileStream>(String(path), FileMode::CreateNew);
        // The length is given because the text holds a NUL, which must reach the file like any
        // other byte.
        out->write("abc\0def", 7);
        EXPECT_EQ(out->position(), 7u);
        out->close();
        out->close();  // a second close does nothing
        EXPECT_THROW(out->write("x", 1), IOException);
    }
    EXPECT_EQ(readFile(path), std::string("abc\0def", 7));
    auto in = makeObject<FileStream>(String(path), FileMode::Read);
    EXPECT_EQ(in->length(), 7u);
    // Skips "abc" and the NUL, so that loading starts at "d".
    in->seek(4, SeekOrigin::Begin);
    ByteArray rest;
    rest.loadFromStream(in);
    EXPECT_EQ(rest.view(), "def");
}

TEST(FileStream, OpenFailuresNameThePathAndTheReason)
{
    TempFolder temp;
    const std::string missing = temp.file("missing.fo");
    const std::string noFolder = temp.file("no/such/folder/out.epub");
    const std::pair<std::string, FileMode> cases[] = {{missing, FileMode::Read}, {noFolder, FileMode::CreateNew}};
    for (const auto& [path, mode] : cases) {
        try {
            // Opening happens in the constructor, so a bad path fails here, before any read or
            // write.
            makeObject<FileStream>(String(path), mode);
            ADD_FAILURE() << "opened " << path;
        } catch (const IOException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("No such file"), std::string::npos) << message;
        }
    }
}

TEST(FileStream, AFullDiskFailsTheClose)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto out = makeObject<FileStream>(String("/dev/full"), FileMode::CreateNew);
    // These few bytes are expected to stay in the buffer, so the device's "no space" error appears
    // only when close flushes them. Ignoring that result would lose data silently.
    out->write("buffered, not yet written", 25);
    EXPECT_THROW(out->close(), IOException);
}

TEST(FileStream, DashIsStandardOutput)
{
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the stream before the captured text is fetched; otherwise the
        // bytes could still be sitting in a buffer.
        auto out = makeObject<FileStream>(String("-"), FileMode::CreateNew);
        out->write("to stdout", 9);
    }  // flushed, not closed
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout");
}

}  // namespace
