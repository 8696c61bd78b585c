#pragma once

#include <core/String.h>

#include <string>

namespace EPUB::engine {

// The bytes of the cover image file: a regular file holding PNG, JPEG, GIF or SVG.
// Anything else throws Core::IOException naming the file.
std::string readCoverImage(const Core::String& path);

}  // namespace EPUB::engine
