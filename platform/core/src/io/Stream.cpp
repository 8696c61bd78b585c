/*
 * Checks ranges of a ByteArray and passes them to the pointer-based read and write that concrete
 * streams implement; a count of zero returns without reaching them.
 */
#include <core/Exception.h>
#include <core/io/Stream.h>

#include <string>

namespace Core::IO {

Stream::~Stream() = default;

namespace {
void checkRange(std::size_t size, std::size_t start, std::size_t count, const char* what)
{
    // Comparing with size - start avoids the overflow of start + count. For 10 bytes and start 4,
    // a count of 6 passes and 7 throws.
    if (start > size || count > size - start)
        throw ArgumentException(std::string(what) + " range [" + std::to_string(start) + ", +" + std::to_string(count) +
                                ") exceeds a buffer of " + std::to_string(size) + " bytes");
}
}  // namespace

std::size_t Stream::read(ByteArray& buffer, std::size_t start, std::size_t count)
{
    checkRange(buffer.size(), start, count, "read");
    return count == 0 ? 0 : read(buffer.data() + start, count);
}

void Stream::write(const ByteArray& buffer, std::size_t start, std::size_t count)
{
    checkRange(buffer.size(), start, count, "write");
    if (count != 0) write(buffer.data() + start, count);
}

}  // namespace Core::IO
