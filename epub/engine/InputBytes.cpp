#include "engine/InputBytes.h"

#include <core/Exception.h>

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#  include <sys/mman.h>
#endif

namespace EPUB::engine {

void refuseInputOver(std::uint64_t limit)
{
    static constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    std::uint64_t amount = limit;
    int unit = 0;
    while (unit < 4 && amount >= 1024 && amount % 1024 == 0) {
        amount /= 1024;
        ++unit;
    }
    throw Core::IOException("the input is longer than the limit of " + std::to_string(amount) + " " + kUnits[unit]);
}

namespace {

// Maps in the pages of a large buffer about to be written with one call, instead of one
// fault per page as the copy reaches it: for a file of tens of megabytes that is thousands
// of faults. Only whole pages inside the buffer are asked for, and the contents do not
// change, so a kernel that refuses (or predates the request) changes nothing but the time.
void prefaultForWriting([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input, std::uint64_t limit, ArrivingInput& arriving)
{
    // A chunk at a time, each checked as it arrives; large enough that the calls cost nothing.
    constexpr std::size_t kChunk = 1 << 20;
    std::optional<std::uint64_t> length;
    try {
        const std::uint64_t here = input->position(), end = input->length();
        length = end > here ? end - here : 0;
    } catch (const Core::IOException&) {
    }
    if (length && *length > limit) refuseInputOver(limit);
    std::string bytes;
    // One allocation when the length is known, instead of a copy at each doubling.
    if (length) {
        bytes.reserve(static_cast<std::size_t>(*length) + 1);
        prefaultForWriting(bytes.data(), bytes.capacity());
    }
    arriving.begin(length.has_value());
    try {
        for (;;) {
            const std::size_t had = bytes.size();
            // Never more than one byte past the limit, which is enough to know it is passed.
            std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, limit + 1 - had));
            // A file of known length is read within its reservation, its end seen in the spare
            // byte: a chunk past it would move the whole input into a buffer twice the size.
            if (length && bytes.capacity() > had) room = std::min(room, bytes.capacity() - had);
            if (had + room > bytes.capacity()) arriving.stop();  // a file that grew: the bytes move
            bytes.resize(had + room);
            const std::size_t got = input->read(bytes.data() + had, room);
            bytes.resize(had + got);
            if (bytes.size() > limit) refuseInputOver(limit);
            arriving.arrived(bytes, got == 0);
            if (got == 0) return bytes;
        }
    } catch (...) {
        arriving.stop();  // before the bytes go
        throw;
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
