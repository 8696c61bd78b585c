#include "engine/InputBytes.h"

namespace EPUB::engine {

std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input)
{
    constexpr std::size_t kChunk = 1 << 16;
    std::string bytes;
    for (;;) {
        std::size_t had = bytes.size();
        bytes.resize(had + kChunk);
        std::size_t got = input->read(bytes.data() + had, kChunk);
        bytes.resize(had + got);
        if (got == 0)
            return bytes;
    }
}

}  // namespace EPUB::engine
