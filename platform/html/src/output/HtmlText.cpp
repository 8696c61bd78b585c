#include "output/HtmlText.h"

#include <core/XmlEscapes.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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

}  // namespace

std::size_t appendEscapedWords(std::string& out, std::string_view text)
{
    const char* run = text.data();
    const char* const end = run + text.size();
    const char* p = run;
    for (; p != end; ++p) {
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
