/*
 * Decodes two layers of text found in markup: XML references in an attribute value, and the
 * payload of a data: URI. A caller holding a raw attribute unescapes it before decoding the URI.
 * Malformed references and bad Base64 give an empty optional rather than an exception or partial
 * output.
 */
#include "package/DataUri.h"

#include <core/Encoder.h>
#include <core/Exception.h>
#include <core/Url.h>
#include <core/Utf8.h>

#include <cstdint>

namespace EPUB {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes what stands between "&#" and ";": "65" and "x41" both give code point 65.
std::optional<std::uint32_t> characterReference(std::string_view digits)
{
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    // Eight digits at most, leading zeros included, keep the sum below within 32 bits: the largest
    // hexadecimal value is 0xFFFFFFFF.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    for (char c : digits) {
        int v = hexValue(c);
        // hexValue accepts a to f in either base, so the second test rejects them in a decimal
        // reference.
        if (v < 0 || v >= base) return std::nullopt;
        code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
    }
    // Zero, surrogates and values past the Unicode range are no characters XML allows.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

}  // namespace

std::optional<std::string> unescapeXmlAttribute(std::string_view raw)
{
    if (raw.find('&') == std::string_view::npos) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        // A bare '&' pairs with whichever ';' comes later, and the text between them then fails as
        // an unknown entity; without a ';' the value is malformed at once.
        std::size_t semicolon = raw.find(';', i);
        if (semicolon == std::string_view::npos) return std::nullopt;
        std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity.front() == '#') {
            auto code = characterReference(entity.substr(1));
            if (!code) return std::nullopt;
            Core::Utf8::appendCodePoint(*code, out);
        } else {
            return std::nullopt;
        }
        // Goes on after the reference and does not read the replacement again, so "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = semicolon;
    }
    return out;
}

std::optional<std::string> decodeDataUri(std::string_view uri)
{
    if (uri.substr(0, 5) != "data:") return std::nullopt;
    std::size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view header = uri.substr(5, comma - 5);
    std::string_view payload = uri.substr(comma + 1);
    // The marker must end the header, as in "image/png;base64"; anywhere else the payload is taken
    // as percent-encoded.
    const bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
    if (!base64) return Core::percentDecoded(payload);
    // Base64 in a URI may itself be percent-escaped ("%2B" for "+").
    std::string text =
        payload.find('%') == std::string_view::npos ? std::string(payload) : Core::percentDecoded(payload);
    try {
        Core::ByteArray bytes = Core::Encoder::decodeBase64(text);
        return std::string(bytes.view());
    } catch (const Core::FormatException&) {
        return std::nullopt;  // not an image we can store; the caller drops the reference
    }
}

}  // namespace EPUB
