#pragma once

#include "engine/ArrivingInput.h"

#include <core/SmartPtr.h>
#include <core/io/Stream.h>
#include <xml/Dom.h>

#include <cstdint>
#include <optional>
#include <string>

namespace EPUB::engine {

// Every byte of the stream from its position to its end. Refused as soon as the bytes pass
// `limit` (Core::IOException naming it, before a byte is read when the length is known) or
// show that they cannot be XML (Xml::ParseException naming line and column), so that an
// endless or binary stream costs neither the memory nor the time of reading it whole.
// `arriving` has followed every byte when this returns.
std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input, std::uint64_t limit, ArrivingInput& arriving);

// Core::IOException for an input longer than the limit.
[[noreturn]] void refuseInputOver(std::uint64_t limit);

// The stream's position when it can go back there and read the same bytes again (a file);
// nothing for a pipe.
std::optional<std::uint64_t> rereadablePosition(Core::IO::Stream& input);

}  // namespace EPUB::engine
