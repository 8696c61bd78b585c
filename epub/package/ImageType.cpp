/*
 * Tells an image's format from its leading bytes and maps a format to its media type and file
 * extension. The fixed binary signatures are compared first; bytes that match none of them are
 * parsed as XML in search of an svg root element. Unknown leaves both mappings with an empty view.
 */
#include "package/ImageType.h"

#include "package/StartTag.h"
#include "package/XmlProlog.h"

#include <cstddef>
#include <optional>

namespace EPUB {

namespace {

bool startsWithSvgElement(std::string_view text)
{
    const std::optional<std::size_t> root = rootElementStart(text);
    if (!root) return false;
    const std::optional<StartTag> tag = readStartTag(text, *root);
    // The prefix is ignored, so a root written svg:svg counts as well.
    return tag && tag->localName() == "svg";
}

}  // namespace

ImageType sniffImageType(std::string_view bytes)
{
    // substr clamps to the size, so input shorter than a signature compares unequal and is never
    // read past its end.
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return ImageType::Png;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return ImageType::Jpeg;
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return ImageType::Gif;
    if (startsWithSvgElement(bytes)) return ImageType::Svg;
    return ImageType::Unknown;
}

std::string_view mediaTypeOf(ImageType type)
{
    switch (type) {
    case ImageType::Png:
        return "image/png";
    case ImageType::Jpeg:
        return "image/jpeg";
    case ImageType::Gif:
        return "image/gif";
    case ImageType::Svg:
        return "image/svg+xml";
    case ImageType::Unknown:
        break;
    }
    return {};
}

std::string_view extensionOf(ImageType type)
{
    switch (type) {
    case ImageType::Png:
        return ".png";
    case ImageType::Jpeg:
        return ".jpg";
    case ImageType::Gif:
        return ".gif";
    case ImageType::Svg:
        return ".svg";
    case ImageType::Unknown:
        break;
    }
    return {};
}

}  // namespace EPUB
