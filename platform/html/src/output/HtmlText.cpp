#include "output/HtmlText.h"

#include <core/XmlEscapes.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace HTML {

namespace {

namespace Escapes = Core::XmlEscapes;

constexpr Escapes::Table kTextTable = Escapes::table({.attribute = false, .greaterThan = true});
// White space in a value becomes a space, as a parser would make of it anyway.
constexpr Escapes::Table kAttributeTable =
    Escapes::table({.attribute = true, .greaterThan = true, .whiteSpaceAsSpace = true});

// kTextTable plus the XML white space: a space between words, and the other white space.
constexpr std::uint8_t kWordSpace = Escapes::kFirstFree;
constexpr std::uint8_t kOtherSpace = Escapes::kFirstFree + 1;

constexpr Escapes::Table makeWordTable()
{
    Escapes::Table t = kTextTable;
    t[' '] = kWordSpace;
    t['\t'] = t['\n'] = t['\r'] = kOtherSpace;
    return t;
}

constexpr auto kWordTable = makeWordTable();

#if defined(__SSE2__)
// The offset of the first of sixteen bytes at p that needs a look of its own (an escape, white
// space other than a space, a space before white space), or 16; p + 16 must be readable.
std::size_t plainPrefix(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    auto otherSpace = [&](__m128i x) { return _mm_or_si128(is(x, '\t'), _mm_or_si128(is(x, '\n'), is(x, '\r'))); };
    const __m128i escapes = _mm_or_si128(is(v, '&'), _mm_or_si128(is(v, '<'), is(v, '>')));
    const __m128i spaceBeforeSpace = _mm_and_si128(is(v, ' '), _mm_or_si128(is(next, ' '), otherSpace(next)));
    const auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(escapes, _mm_or_si128(otherSpace(v), spaceBeforeSpace))));
    return mask == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(mask));
}
#endif

}  // namespace

std::size_t appendEscapedWords(std::string& out, std::string_view text)
{
    const char* run = text.data();
    const char* const end = run + text.size();
    const char* p = run;
    for (; p != end; ++p) {
#if defined(__SSE2__)
        // Sixteen bytes a step over plain words; the byte that stops it is looked at below.
        while (end - p > 16) {
            const std::size_t plain = plainPrefix(p);
            p += plain;
            if (plain < 16) break;
        }
        if (p == end) break;
#endif
        const std::uint8_t kind = kWordTable[static_cast<unsigned char>(*p)];
        if (kind == Escapes::Keep) continue;
        if (kind == kWordSpace) {
            if (p + 1 != end && kWordTable[static_cast<unsigned char>(p[1])] < kWordSpace) continue;
            break;
        }
        if (kind == kOtherSpace) break;
        out.append(run, static_cast<std::size_t>(p - run));
        out += Escapes::kReplacements[kind];
        run = p + 1;
    }
    out.append(run, static_cast<std::size_t>(p - run));
    return static_cast<std::size_t>(p - text.data());
}

void appendEscapedText(std::string& out, std::string_view text) { Escapes::append(out, text, kTextTable); }
void appendEscapedAttribute(std::string& out, std::string_view text) { Escapes::append(out, text, kAttributeTable); }

void appendNumber(std::string& out, double value)
{
    // CSS has no infinity or NaN; such a value can only come from a hostile expression.
    // Whatever rounds to zero is written "0", never "-0".
    if (!std::isfinite(value) || std::abs(value) < 0.00005) value = 0;
    // Nearly every number is small: its ten-thousandths as an integer are what to_chars would
    // round to, unless the product lies too near a half for its own rounding (at most 2^-22
    // here) to tell, or the result would be a signed zero.
    const double scaled = value * 10000;
    if (std::abs(scaled) < 2147483648.0) {
        const double rounded = std::nearbyint(scaled);
        if (std::abs(std::abs(scaled - rounded) - 0.5) > 1e-6 && (rounded != 0 || !std::signbit(value))) {
            char buffer[16];
            char* p = buffer + sizeof buffer;
            auto digits = static_cast<std::uint32_t>(std::abs(rounded));
            std::uint32_t fraction = digits % 10000;
            digits /= 10000;
            if (fraction != 0) {
                int places = 4;
                while (fraction % 10 == 0) {
                    fraction /= 10;
                    --places;
                }
                for (; places > 0; --places, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
                *--p = '.';
            }
            do {
                *--p = static_cast<char>('0' + digits % 10);
                digits /= 10;
            } while (digits != 0);
            if (rounded < 0) *--p = '-';
            out.append(p, static_cast<std::size_t>(buffer + sizeof buffer - p));
            return;
        }
    }
    // Fixed notation of the largest double takes 309 digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    auto n = static_cast<std::size_t>(result.ptr - buffer);
    while (n > 0 && buffer[n - 1] == '0') --n;
    if (n > 0 && buffer[n - 1] == '.') --n;
    out.append(buffer, n);
}

}  // namespace HTML
