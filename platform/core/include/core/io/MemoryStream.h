#pragma once

#include <core/io/Stream.h>

#include <string_view>
#include <vector>

namespace Core::IO {

// A growable stream in memory; new ones are empty.
class FO2EPUB_API MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}
    ~MemoryStream() override;

    using Stream::read;
    using Stream::write;
    std::size_t read(void* destination, std::size_t count) override;
    void write(const void* source, std::size_t count) override;
    std::uint64_t length() override { return bytes_.size(); }
    void seek(std::int64_t position, SeekOrigin origin) override;
    std::uint64_t position() override { return position_; }

    // A copy of every byte written, whatever the position.
    ByteArray getBuffer() const { return ByteArray(bytes_); }
    // The bytes without a copy; valid until the next write.
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Hands the bytes over and leaves the stream empty.
    std::vector<std::uint8_t> takeBytes();
    void reserve(std::size_t size) { bytes_.reserve(size); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace Core::IO
