#include "engine/InputBytes.h"

#include <core/Exception.h>

#include <algorithm>

namespace EPUB::engine {

std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input)
{
    constexpr std::size_t kChunk = 1 << 16;
    std::string bytes;
    // One allocation when the length is known, instead of a copy at each doubling.
    try {
        const std::uint64_t here = input->position(), length = input->length();
        if (length > here) bytes.reserve(static_cast<std::size_t>(length - here) + 1);
    } catch (const Core::IOException&) {
    }
    for (;;) {
        std::size_t had = bytes.size();
        // What the reserve left, then (after a length that grew) a chunk at a time.
        std::size_t room = bytes.capacity() > had ? bytes.capacity() - had : kChunk;
        bytes.resize(had + room);
        std::size_t got = input->read(bytes.data() + had, room);
        bytes.resize(had + got);
        if (got == 0) return bytes;
    }
}

std::optional<std::uint64_t> rereadablePosition(Core::IO::Stream& input)
{
    try {
        const std::uint64_t here = input.position();
        input.seek(static_cast<std::int64_t>(here), Core::IO::SeekOrigin::Begin);
        return here;
    } catch (const Core::IOException&) {
        return std::nullopt;
    }
}

}  // namespace EPUB::engine
