#pragma once

#include "engine/DroppedContent.h"

#include <core/String.h>

#include <string>

namespace EPUB::engine {

// The bytes of the cover image file: a regular file holding a sound PNG, JPEG, GIF or SVG
// (an SVG through the allow-list, what it loses told to dropped). Anything else throws
// Core::IOException naming the file.
std::string readCoverImage(const Core::String& path, DroppedContent& dropped);

}  // namespace EPUB::engine
