/*
 * Runs a conversion through EPUBEngine and gathers its warnings, any Core::Exception and the bytes
 * written into one Outcome, so a test can inspect a failed run as easily as a good one. The string
 * overload wraps its text in memory streams and hands over to the stream overload. FixedEpoch pins
 * an environment variable for its lifetime, and FailingStream breaks off input or output at a
 * chosen byte position.
 */
#include "Conversion.h"

#include "BookCheck.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Reliability {

Outcome convert(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                const std::string& basePath, EPUB::EPUBEngine::Options options)
{
    Outcome outcome;
    // Copied before options.warning is replaced, so the new handler calls the caller's one and not
    // itself.
    auto forward = options.warning;
    options.warning = [&outcome, forward](const std::string& message) {
        outcome.warnings.push_back(message);
        if (forward) forward(message);
    };
    try {
        EPUB::EPUBEngine::process(input, output, basePath.c_str(), options);
    } catch (const Core::Exception& e) {
        outcome.threw = true;
        outcome.error = e.what();
    }
    // Runs after a throw too, so archive may hold partial output; with any other stream type it is
    // left untouched.
    if (auto* memory = dynamic_cast<Core::IO::MemoryStream*>(output.get()))
        outcome.archive = std::string(memory->view());
    return outcome;
}

Outcome convert(std::string_view fo, const std::string& basePath, EPUB::EPUBEngine::Options options)
{
    return convert(Core::makeObject<Core::IO::MemoryStream>(fo), Core::makeObject<Core::IO::MemoryStream>(), basePath,
                   std::move(options));
}

std::string allEntryText(std::string_view archive)
{
    std::vector<std::string> problems;
    std::string all;
    // The newline keeps text from matching across two entries; problems are dropped here.
    for (auto& entry : readZip(archive, problems)) all += entry.bytes + "\n";
    return all;
}

FixedEpoch::FixedEpoch(const char* seconds)
{
    if (const char* old = std::getenv("SOURCE_DATE_EPOCH")) {
        had_ = true;
        // Copies the text, since setenv may invalidate the pointer getenv returned.
        previous_ = old;
    }
    setenv("SOURCE_DATE_EPOCH", seconds, 1);
}

FixedEpoch::~FixedEpoch()
{
    if (had_)
        setenv("SOURCE_DATE_EPOCH", previous_.c_str(), 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
}

std::string_view dotPng()
{
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0xF8, 0xCF, 0x50, 0x0F, 0x00, 0x03, 0x86, 0x01, 0x80,
        0x5A, 0x34, 0x7D, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the data contains zero bytes.
    return {reinterpret_cast<const char*>(png), sizeof png};
}

FailingStream::~FailingStream() = default;

std::size_t FailingStream::read(void* destination, std::size_t count)
{
    // The min keeps the subtraction from wrapping when a seek went past the end.
    const std::size_t left = bytes_.size() - std::min(position_, bytes_.size());
    if (fails_ == Fails::Reading && position_ >= failAfter_ && left > 0) {
        failed_ = true;
        throw Core::IOException("The test input failed on purpose.");
    }
    // Hands out what comes before the limit, so the reader fails part-way through.
    count = std::min(count, left);
    // With failAfter_ 10 and position_ 8, a request for 4 yields 2 bytes; the next read throws if
    // data remains.
    if (fails_ == Fails::Reading) count = std::min(count, failAfter_ - std::min(position_, failAfter_));
    std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void FailingStream::write(const void* source, std::size_t count)
{
    // A write crossing the limit stores nothing: at position 8 with limit 10, 2 bytes pass and 3
    // throw.
    if (fails_ == Fails::Writing && position_ + count > failAfter_) {
        failed_ = true;
        throw Core::IOException("The test output failed on purpose.");
    }
    // Only grows, so overwriting earlier bytes after a seek keeps the tail.
    if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, source, count);
    position_ += count;
}

void FailingStream::seek(std::int64_t position, Core::IO::SeekOrigin origin)
{
    std::int64_t base = origin == Core::IO::SeekOrigin::Begin     ? 0
                        : origin == Core::IO::SeekOrigin::Current ? std::int64_t(position_)
                                                                  : std::int64_t(bytes_.size());
    // Checked before the unsigned cast, which would turn a negative offset into a huge one;
    // failed_ stays unchanged.
    if (base + position < 0) throw Core::IOException("Seek before the start of the test stream.");
    position_ = std::size_t(base + position);
}

}  // namespace Reliability
