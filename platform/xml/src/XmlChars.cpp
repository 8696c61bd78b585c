#include "XmlChars.h"

#include "XmlCharBlocks.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Xml::Detail {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kSpaces = 0x2020202020202020ull;

// The high bit of each of the eight bytes that is not ASCII at or above U+0020. A borrow
// only starts at a byte below U+0020, so the lowest bit set is always a true one: bytes
// above it may be flagged wrongly, never bytes below.
inline std::uint64_t unusualBytes(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w | ((w - kSpaces) & ~w)) & kHighBits;
}

// How many bytes from p, of the eight unusualBytes looked at, are plain: in memory order,
// which on a big-endian machine is not the order of the bits.
inline std::ptrdiff_t plainBytesBefore(std::uint64_t unusual)
{
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(unusual) / 8;
    return 0;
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

namespace {

CharFault findCharFaultByCharacter(const char* begin, const char* end)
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
        // Most text is plain ASCII: sixteen bytes a step, then straight to the first byte
        // that needs a look.
        if (end - p >= 16) {
            const std::uint64_t first = unusualBytes(p), second = unusualBytes(p + 8);
            if ((first | second) == 0) {
                p += 16;
                continue;
            }
            p += first != 0 ? plainBytesBefore(first) : 8 + plainBytesBefore(second);
        } else if (end - p >= 8) {
            const std::uint64_t unusual = unusualBytes(p);
            if (unusual == 0) {
                p += 8;
                continue;
            }
            p += plainBytesBefore(unusual);
        }
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return fault(CharFault::Kind::NotAllowed, c);
            ++p;
            continue;
        }
        // Byte ranges of well-formed sequences (Unicode 15, table 3-7).
        std::ptrdiff_t left = end - p;
        auto at = [&](int i) { return i < left ? static_cast<unsigned char>(p[i]) : 0u; };
        unsigned char c1 = static_cast<unsigned char>(at(1));
        if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(c1)) return fault(CharFault::Kind::MalformedUtf8, 0);
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (c1 < low || c1 > high || !continuation(static_cast<unsigned char>(at(2))))
                return fault(CharFault::Kind::MalformedUtf8, 0);
            char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | char32_t(at(2) & 0x3F);
            if (cp == 0xFFFE || cp == 0xFFFF) return fault(CharFault::Kind::NotAllowed, cp);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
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

}  // namespace

CharFault findCharFault(const char* begin, const char* end)
{
    // Where a check of many bytes at once stops, at a character, the look at each goes on.
    const char* from = faultlessPrefixEnd(begin, end);
    CharFault fault = findCharFaultByCharacter(from, end);
    fault.offset += static_cast<std::size_t>(from - begin);
    return fault;
}

}  // namespace Xml::Detail
