#include "package/ImageType.h"

#include <cstddef>

namespace EPUB {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips the prolog (declaration, comments, processing instructions, DOCTYPE) and tells
// whether the first element's local name is "svg".
bool startsWithSvgElement(std::string_view text)
{
    std::size_t i = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    for (;;) {
        while (i < text.size() && isXmlSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '<') return false;
        std::string_view rest = text.substr(i);
        const bool comment = rest.substr(0, 4) == "<!--";
        if (!comment && rest.substr(0, 2) != "<?" && rest.substr(0, 2) != "<!") break;
        // Illustrator and Inkscape write a DOCTYPE with an internal subset of entities.
        const std::size_t bracket = rest.find('[');
        const bool subset = !comment && rest[1] == '!' && bracket < rest.find('>');
        const std::string_view terminator = comment ? "-->" : ">";
        const std::size_t end = rest.find(terminator, subset ? rest.find(']', bracket) : 0);
        if (end == std::string_view::npos) return false;
        i += end + terminator.size();
    }
    std::size_t nameEnd = i + 1;
    while (nameEnd < text.size() && !isXmlSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/')
        ++nameEnd;
    std::string_view name = text.substr(i + 1, nameEnd - i - 1);
    if (std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name = name.substr(colon + 1);
    return name == "svg";
}

}  // namespace

ImageType sniffImageType(std::string_view bytes)
{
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
