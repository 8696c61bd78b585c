/*
 * Recognises an image format from the content alone, without regard to file name or declared type.
 * PNG, JPEG and GIF are matched by their leading bytes. For SVG, rootElementStart() passes over
 * the XML prolog, and startsSvgElement() then checks the name of the first element. Truncated or
 * unknown input gives an empty result.
 */
#include "engine/ImageType.h"

namespace EPUB::engine {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

bool isNameCharacter(char c)
{
    // Bytes from 0x80 up belong to UTF-8 sequences and count as part of a name. The cast is needed
    // because char may be signed.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Skips a DOCTYPE, internal subset included; false when it does not end.
bool skipDoctype(std::string_view& text)
{
    // A ">" ends the DOCTYPE only outside quotes and outside the [...] subset. In <!DOCTYPE svg
    // [<!ENTITY a "b">]> the first ">" closes the entity, and the last one ends the declaration.
    bool inSubset = false;
    char quote = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            inSubset = true;
        } else if (c == ']') {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            text.remove_prefix(i + 1);
            return true;
        }
    }
    return false;
}

// Passes over what may precede an XML document's root element.
std::string_view rootElementStart(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Each turn removes one comment, processing instruction or DOCTYPE with the white space before
    // it, so they may come in any number and order.
    for (;;) {
        std::size_t first = text.find_first_not_of(kWhiteSpace);
        if (first == std::string_view::npos)
            return {};
        text.remove_prefix(first);
        std::string_view end;
        if (text.starts_with("<?"))
            end = "?>";
        else if (text.starts_with("<!--"))
            end = "-->";
        else if (text.starts_with("<!DOCTYPE") || text.starts_with("<!doctype")) {
            if (!skipDoctype(text))
                return {};
            continue;
        } else
            return text;
        // Starting at 2 keeps the "?" of an opening "<?" from being reused as the start of "?>".
        std::size_t close = text.find(end, 2);
        if (close == std::string_view::npos)
            return {};
        text.remove_prefix(close + end.size());
    }
}

bool startsSvgElement(std::string_view text)
{
    if (!text.starts_with('<'))
        return false;
    std::size_t nameEnd = 1;
    while (nameEnd < text.size() && (isNameCharacter(text[nameEnd]) || text[nameEnd] == ':'))
        ++nameEnd;
    std::string_view name = text.substr(1, nameEnd - 1);
    // Drops a namespace prefix, so <svg:svg> is recognised like <svg>.
    std::size_t colon = name.rfind(':');
    std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    // A delimiter must follow the name, so data that breaks off right after "<svg" is not
    // accepted.
    return local == "svg" && nameEnd < text.size() &&
           (kWhiteSpace.find(text[nameEnd]) != std::string_view::npos || text[nameEnd] == '>' ||
            text[nameEnd] == '/');
}

}  // namespace

std::string_view sniffImageType(std::string_view bytes)
{
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return "image/png";
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return "image/gif";
    // Tested last because it has to scan text; unlike the signatures above, the svg element need
    // not be at the very first byte.
    if (startsSvgElement(rootElementStart(bytes)))
        return "image/svg+xml";
    return {};
}

}  // namespace EPUB::engine
