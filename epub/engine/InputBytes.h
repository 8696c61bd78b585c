#pragma once

#include <core/SmartPtr.h>
#include <core/io/Stream.h>

#include <string>

namespace EPUB::engine {

// Every byte of the stream from its position to its end.
std::string readAllBytes(Core::SmartPtr<Core::IO::Stream> input);

}  // namespace EPUB::engine
