#include "output/HtmlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace HTML {

namespace {

// What each byte becomes: nothing (0) or one of kReplacements.
constexpr std::string_view kReplacements[] = {"", "&amp;", "&lt;", "&gt;", "&quot;", " "};

constexpr std::array<std::uint8_t, 256> makeTable(bool attribute)
{
    std::array<std::uint8_t, 256> t{};
    t['&'] = 1;
    t['<'] = 2;
    t['>'] = 3;
    if (attribute) {
        t['"'] = 4;
        t['\t'] = t['\n'] = t['\r'] = 5;
    }
    return t;
}

constexpr auto kTextTable = makeTable(false);
constexpr auto kAttributeTable = makeTable(true);

// A table lookup per byte and one append per run: most text has nothing to escape.
void appendEscaped(std::string& out, std::string_view text, const std::array<std::uint8_t, 256>& table)
{
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* p = run; p != end; ++p) {
        const std::uint8_t kind = table[static_cast<unsigned char>(*p)];
        if (kind == 0) continue;
        out.append(run, static_cast<std::size_t>(p - run));
        out += kReplacements[kind];
        run = p + 1;
    }
    out.append(run, static_cast<std::size_t>(end - run));
}

// kTextTable plus the XML white space: 6 for a space, 7 for tab, line feed and return.
constexpr std::array<std::uint8_t, 256> makeWordTable()
{
    std::array<std::uint8_t, 256> t = kTextTable;
    t[' '] = 6;
    t['\t'] = t['\n'] = t['\r'] = 7;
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
        if (kind == 0) continue;
        if (kind == 6) {
            if (p + 1 != end && kWordTable[static_cast<unsigned char>(p[1])] < 6) continue;
            break;
        }
        if (kind == 7) break;
        out.append(run, static_cast<std::size_t>(p - run));
        out += kReplacements[kind];
        run = p + 1;
    }
    out.append(run, static_cast<std::size_t>(p - run));
    return static_cast<std::size_t>(p - text.data());
}

void appendEscapedText(std::string& out, std::string_view text) { appendEscaped(out, text, kTextTable); }
void appendEscapedAttribute(std::string& out, std::string_view text) { appendEscaped(out, text, kAttributeTable); }

void appendNumber(std::string& out, double value)
{
    // CSS has no infinity or NaN; such a value can only come from a hostile expression.
    // Whatever rounds to zero is written "0", never "-0".
    if (!std::isfinite(value) || std::abs(value) < 0.00005) value = 0;
    // Fixed notation of the largest double takes 309 digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    auto n = static_cast<std::size_t>(result.ptr - buffer);
    while (n > 0 && buffer[n - 1] == '0') --n;
    if (n > 0 && buffer[n - 1] == '.') --n;
    out.append(buffer, n);
}

}  // namespace HTML
