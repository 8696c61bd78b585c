#pragma once

#include <core/io/Stream.h>
#include <fo2epub/EPUBEngine.h>
#include <support/ScratchFolder.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Reliability {

// How one conversion ended.
struct Outcome {
    bool threw = false;
    std::string error;                  // the Core::Exception's message
    std::string archive;                // the output bytes, also after a failure
    std::vector<std::string> warnings;  // what Options::warning was told
};

// Converts FO bytes from memory into memory. Only Core::Exception is caught: anything else
// escapes and fails the test.
Outcome convert(std::string_view fo, const std::string& basePath, EPUB::EPUBEngine::Options options = {});
Outcome convert(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                const std::string& basePath, EPUB::EPUBEngine::Options options = {});

// Every entry of the archive, inflated and concatenated, to search for text that must not leak.
std::string allEntryText(std::string_view archive);

using TempFolder = TestSupport::ScratchFolder;

// Sets SOURCE_DATE_EPOCH for its lifetime, so that books made at different moments match.
// Set it before any thread starts converting.
class FixedEpoch {
public:
    explicit FixedEpoch(const char* seconds = "1700000000");
    ~FixedEpoch();
    FixedEpoch(const FixedEpoch&) = delete;
    FixedEpoch& operator=(const FixedEpoch&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

// The bytes of a 1x1 PNG.
std::string_view dotPng();

// A memory stream that fails with IOException once a limit is reached: writes past
// failAfter bytes, or reads past failAfter bytes.
class FailingStream : public Core::IO::Stream {
public:
    enum class Fails { Writing, Reading };
    FailingStream(Fails fails, std::size_t failAfter, std::string content = {})
        : fails_(fails), failAfter_(failAfter), bytes_(std::move(content))
    {
    }
    ~FailingStream() override;

    using Stream::read;
    using Stream::write;
    std::size_t read(void* destination, std::size_t count) override;
    void write(const void* source, std::size_t count) override;
    std::uint64_t length() override { return bytes_.size(); }
    void seek(std::int64_t position, Core::IO::SeekOrigin origin) override;
    std::uint64_t position() override { return position_; }
    const std::string& bytes() const { return bytes_; }
    bool failed() const { return failed_; }

private:
    Fails fails_;
    std::size_t failAfter_;
    std::string bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace Reliability
