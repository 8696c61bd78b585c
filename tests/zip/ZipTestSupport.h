#pragma once

#include <core/io/Stream.h>
#include <support/ScratchFolder.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZipTest {

using TempFolder = TestSupport::ScratchFolder;

using TestSupport::ScopedEnvironment;

// One entry as Python's zipfile sees it.
struct ReadEntry {
    std::string name;
    int compressType = -1;
    std::string extra;  // raw bytes of the extra field
    int flagBits = -1;
    std::string dateTime;  // "YYYY-MM-DD hh:mm:ss"
    std::string content;
    int versionNeeded = -1;  // from the local header
};

struct ReadArchive {
    bool ok = false;      // zipfile opened it, testzip() found no bad CRC, local headers agree
    std::string problem;  // what went wrong otherwise
    std::vector<ReadEntry> entries;
};

bool toolAvailable(const std::string& versionCommand);
// Reads the archive with Python's zipfile, an independent implementation.
ReadArchive readWithPython(const std::string& archivePath);
// `unzip -tq`: true when Info-ZIP finds no error.
bool unzipTestPasses(const std::string& archivePath);

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
// Text that compresses well, like the XHTML of a book.
std::string sampleText(std::size_t size);
// Bytes that no compressor can shrink (a fixed pseudo-random sequence).
std::string incompressibleBytes(std::size_t size);

// A stream that accepts a number of bytes and then fails every write, with an IOException
// or, to stand for any other failure, a std::runtime_error.
class FailingStream : public Core::IO::Stream {
public:
    enum class Failure { IOException, RuntimeError };
    explicit FailingStream(std::uint64_t acceptedBytes, Failure failure = Failure::IOException)
        : accepted_(acceptedBytes), failure_(failure)
    {
    }
    ~FailingStream() override;
    using Stream::read;
    using Stream::write;
    std::size_t read(void*, std::size_t) override { return 0; }
    void write(const void* source, std::size_t count) override;
    std::uint64_t length() override { return written_; }
    void seek(std::int64_t, Core::IO::SeekOrigin) override {}
    std::uint64_t position() override { return written_; }

private:
    std::uint64_t accepted_;
    Failure failure_;
    std::uint64_t written_ = 0;
};

// A stream that only counts what is written to it, for archives too big to keep.
class CountingStream : public Core::IO::Stream {
public:
    ~CountingStream() override;
    using Stream::read;
    using Stream::write;
    std::size_t read(void*, std::size_t) override { return 0; }
    void write(const void*, std::size_t count) override { written_ += count; }
    std::uint64_t length() override { return written_; }
    void seek(std::int64_t, Core::IO::SeekOrigin) override {}
    std::uint64_t position() override { return written_; }

private:
    std::uint64_t written_ = 0;
};

}  // namespace ZipTest
