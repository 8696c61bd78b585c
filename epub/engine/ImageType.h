#pragma once

#include <string_view>

namespace EPUB::engine {

// The media type of an image an EPUB 2 reader can show, read from its first bytes:
// "image/png", "image/jpeg", "image/gif" or "image/svg+xml"; empty for anything else
// (EPS, PDF, TIFF, ...).
std::string_view sniffImageType(std::string_view bytes);

}  // namespace EPUB::engine
