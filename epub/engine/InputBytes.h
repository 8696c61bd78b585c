#pragma once

#include <core/SmartPtr.h>
#include <core/io/Stream.h>

#include <cstdint>
#include <optional>
#include <string>

namespace EPUB::engine {

// Every byte of the stream from its position to its end.
std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input);

// The stream's position when it can go back there and read the same bytes again (a file);
// nothing for a pipe.
std::optional<std::uint64_t> rereadablePosition(Core::IO::Stream& input);

}  // namespace EPUB::engine
