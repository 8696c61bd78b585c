/*
 * Finds where UTF-8 text first stops being legal XML 1.0 and words the finding for an error
 * message. The scan skips plain ASCII eight bytes at a time, drops to single characters for the
 * rest and returns at the first fault. A default CharFault means that the whole range passed.
 * isXmlChar applies the same character rules to a code point that is already decoded.
 */
#include "XmlChars.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Xml::Detail {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kSpaces = 0x2020202020202020ull;

// True when all eight bytes are ASCII at or above U+0020 (so no NUL and no control either).
inline bool plainAscii(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    // Subtracting 0x20 from a smaller byte borrows and sets its high bit: 0x1F gives 0xFF, while
    // 0x41 gives 0x21. The borrow can also disturb the next higher byte, but by then the result is
    // false anyway. Tab, LF and CR fail this test too and are left to the byte-by-byte path.
    return ((w | ((w - kSpaces) & ~w)) & kHighBits) == 0;
}

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string CharFault::codePointName() const
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

std::string CharFault::reason() const
{
    if (kind == Kind::MalformedUtf8) return "malformed UTF-8";
    return "character " + codePointName() + " is not allowed in XML";
}

bool isXmlChar(char32_t c)
{
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

CharFault findCharFault(const char* begin, const char* end)
{
    const char* p = begin;
    auto fault = [&](CharFault::Kind kind, char32_t codePoint) {
        CharFault f;
        f.kind = kind;
        f.offset = static_cast<std::size_t>(p - begin);
        f.codePoint = codePoint;
        return f;
    };
    while (p < end) {
        if (end - p >= 8 && plainAscii(p)) {
            p += 8;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return fault(CharFault::Kind::NotAllowed, c);
            ++p;
            continue;
        }
        // Byte ranges of well-formed sequences (Unicode 15, table 3-7).
        std::ptrdiff_t left = end - p;
        // Yields 0 past the end, which no continuation test accepts, so a truncated sequence is
        // reported as malformed without reading beyond the range.
        auto at = [&](int i) { return i < left ? static_cast<unsigned char>(p[i]) : 0u; };
        unsigned char c1 = static_cast<unsigned char>(at(1));
        if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(c1)) return fault(CharFault::Kind::MalformedUtf8, 0);
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F
            // would encode a surrogate.
            unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (c1 < low || c1 > high || !continuation(static_cast<unsigned char>(at(2))))
                return fault(CharFault::Kind::MalformedUtf8, 0);
            char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | char32_t(at(2) & 0x3F);
            if (cp == 0xFFFE || cp == 0xFFFF) return fault(CharFault::Kind::NotAllowed, cp);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
            unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (c1 < low || c1 > high || !continuation(static_cast<unsigned char>(at(2))) ||
                !continuation(static_cast<unsigned char>(at(3))))
                return fault(CharFault::Kind::MalformedUtf8, 0);
            p += 4;
        } else {
            return fault(CharFault::Kind::MalformedUtf8, 0);
        }
    }
    return CharFault{};
}

}  // namespace Xml::Detail
