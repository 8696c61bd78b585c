/*
 * Turns an attribute value from markup into the bytes of a data: URI in two steps: first the XML
 * references are replaced, then the URI is split and its payload decoded. The order matters,
 * because the URI's own syntax may be written with references. Malformed input yields an empty
 * optional rather than an exception.
 */
#include "package/DataUri.h"

#include <core/Encoder.h>
#include <core/Exception.h>

#include <cstdint>

namespace EPUB {

namespace {

// Writes one to four bytes depending on the size of the code: U+00E9 becomes C3 A9, U+20AC becomes
// E2 82 AC. The caller has to pass a valid code point, which characterReference ensures.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes what stands between "&#" and ";". "65" and "x41" both give 65, the latter as 4 * 16 + 1.
std::optional<std::uint32_t> characterReference(std::string_view digits)
{
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    // Eight digits fit 32 bits in either base, so the sum below cannot overflow. A lone "x" is
    // empty by now and fails too.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    for (char c : digits) {
        int v = hexValue(c);
        // hexValue accepts a to f, so the second test refuses them in a decimal reference.
        if (v < 0 || v >= base) return std::nullopt;
        code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
    }
    // Refuses zero, values beyond Unicode's last code point and the surrogates, which have no
    // valid UTF-8 form.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

// A '%' without two hex digits after it is copied as it stands, so "100%" stays "100%". A '+' is
// not turned into a space.
std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> unescapeXmlAttribute(std::string_view raw)
{
    // Without an ampersand there is nothing to replace, and the scan is skipped.
    if (raw.find('&') == std::string_view::npos) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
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
            appendUtf8(out, *code);
        } else {
            return std::nullopt;
        }
        // Moves to the semicolon; the loop's increment then steps past it.
        i = semicolon;
    }
    return out;
}

std::optional<std::string> decodeDataUri(std::string_view uri)
{
    if (uri.substr(0, 5) != "data:") return std::nullopt;
    // The first comma ends the header, so later ones belong to the payload. In "data:,a,b" the
    // header is empty and the payload is "a,b".
    std::size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view header = uri.substr(5, comma - 5);
    std::string_view payload = uri.substr(comma + 1);
    // The size test keeps the subtraction from wrapping around on a header shorter than ";base64".
    const bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
    if (!base64) return percentDecode(payload);
    // Base64 in a URI may itself be percent-escaped ("%2B" for "+").
    std::string text = payload.find('%') == std::string_view::npos ? std::string(payload) : percentDecode(payload);
    try {
        Core::ByteArray bytes = Core::Encoder::decodeBase64(text);
        return std::string(bytes.view());
    } catch (const Core::FormatException&) {
        return std::nullopt;  // not an image we can store; the caller drops the reference
    }
}

}  // namespace EPUB
