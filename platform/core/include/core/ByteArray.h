#pragma once

#include <core/Export.h>
#include <core/SmartPtr.h>
#include <core/String.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Core {
namespace IO {
class Stream;
}

// An owned, resizable run of bytes.
class FO2EPUB_API ByteArray {
public:
    ByteArray() = default;
    // size bytes, zero-filled; the flag is kept for source compatibility and means nothing.
    explicit ByteArray(std::size_t size, bool flag = false);
    explicit ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    ByteArray(const void* data, std::size_t size);

    void resize(std::size_t size) { bytes_.resize(size); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Replaces the content with the stream's bytes from its position to its end.
    void loadFromStream(const SmartPtr<IO::Stream>& stream);
    // Replaces the content with the file at a path or file: URL. Only regular files are read;
    // a folder, device, FIFO, network URL or missing file throws IOException naming the source.
    void loadFromUrl(const String& url);

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Core
