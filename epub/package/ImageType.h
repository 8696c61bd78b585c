#pragma once

#include <string_view>

namespace EPUB {

// The image formats every EPUB 2 reading system shows (OPF 2.0 core media types).
enum class ImageType { Unknown, Png, Jpeg, Gif, Svg };

// The type the bytes really hold, whatever a data: URI or file name claims.
ImageType sniffImageType(std::string_view bytes);
std::string_view mediaTypeOf(ImageType type);  // "image/png"...; empty for Unknown
std::string_view extensionOf(ImageType type);  // ".png"...; empty for Unknown

}  // namespace EPUB
