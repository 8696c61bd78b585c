/*
 * Converts between UTF-8 and UTF-16. sequenceLength judges one UTF-8 sequence, and decode relies
 * on it to accept, replace or report what it finds; encode goes the other way and joins surrogate
 * pairs. Both converters append to the caller's string instead of replacing its contents.
 */
#include <core/Utf8.h>

namespace Core::Utf8 {

// Returns the byte count of the sequence at i, or 0 if it is malformed or cut off; i must lie
// within the text. On malformed input validPrefix receives the number of bytes to skip as one
// error: E2 82 41 gives 0 with a prefix of 2. For ASCII it is left unwritten.
std::size_t sequenceLength(std::string_view text, std::size_t i, std::size_t* validPrefix)
{
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte (RFC 3629 table)
    if (lead < 0x80) return 1;
    if (lead < 0xC2) {
        length = 0;
    } else if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        // The narrowed second-byte bounds shut out overlong forms (E0, F0), surrogates (ED) and
        // values above U+10FFFF (F4).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        length = 0;
    }
    std::size_t valid = 1;
    if (length != 0) {
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size()) {
                length = 0;
                break;
            }
            const unsigned char c = at(k);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi) {
                length = 0;
                break;
            }
            ++valid;
        }
    }
    if (validPrefix) *validPrefix = valid;
    return length;
}

std::size_t decode(std::string_view utf8, std::u16string& out, bool strict)
{
    out.reserve(out.size() + utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        std::size_t valid = 1;
        const std::size_t length = sequenceLength(utf8, i, &valid);
        if (length == 0) {
            // Strict decoding stops at the offset of the bad sequence; what came before it is
            // already in out.
            if (strict) return i;
            out += replacementCharacter;
            i += valid;
            continue;
        }
        const char32_t cp = codePointAt(utf8, i, length);
        if (cp >= 0x10000) {
            // U+1F600 leaves F600 after the subtraction; its top bits 3D give D83D and its low ten
            // bits 200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return noError;
}

void encode(std::u16string_view utf16, std::string& out)
{
    out.reserve(out.size() + utf16.size());
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = utf16[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendCodePoint(cp, out);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendCodePoint(replacementCharacter, out);
        } else {
            appendCodePoint(c, out);
        }
    }
}

}  // namespace Core::Utf8
