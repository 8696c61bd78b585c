/*
 * Implements a growing byte buffer with one position shared by reading and writing. Writing can
 * overwrite, extend or start past the end; takeBytes hands the buffer over and leaves an empty
 * stream ready for reuse.
 */
#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Core::IO {

MemoryStream::~MemoryStream() = default;

std::size_t MemoryStream::read(void* destination, std::size_t count)
{
    if (position_ >= bytes_.size() || count == 0) return 0;
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::write(const void* source, std::size_t count)
{
    if (count == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(source);
    if (!bytes_.empty() && p >= bytes_.data() && p < bytes_.data() + bytes_.size()) {
        // The source lies in our own buffer, which growing may move: copy it first.
        const std::vector<std::uint8_t> copy(p, p + count);
        // The copy lies outside bytes_, so this recursion goes one level deep.
        write(copy.data(), count);
        return;
    }
    if (position_ == bytes_.size()) {
        bytes_.insert(bytes_.end(), p, p + count);  // the common case: appending
    } else {
        // A position beyond the end leaves a gap of zero bytes.
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
        // With 3 bytes and position 5, writing 2 bytes grows the buffer to 7, and bytes 3 and 4
        // are zero. A write that ends within the old contents overwrites them without resizing.
        std::memmove(bytes_.data() + position_, p, count);
    }
    position_ += count;
}

void MemoryStream::seek(std::int64_t position, SeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = static_cast<std::int64_t>(position_);
    else if (origin == SeekOrigin::End)
        base = static_cast<std::int64_t>(bytes_.size());
    const std::int64_t target = base + position;
    if (target < 0)
        throw IOException("cannot seek to " + std::to_string(target) + ", before the start of a memory stream");
    // A target past the end is accepted; the buffer grows at the next write, not here.
    position_ = static_cast<std::size_t>(target);
}

std::vector<std::uint8_t> MemoryStream::takeBytes()
{
    std::vector<std::uint8_t> out = std::move(bytes_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    bytes_ = {};
    position_ = 0;
    return out;
}

}  // namespace Core::IO
