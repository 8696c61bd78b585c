#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The one table of XML escapes. Each writer builds its byte table here, with the rules it
// needs: the package's files, the serialised chapter fragments and the renderer's XHTML
// differ only in which bytes they escape, never in how.
namespace Core::XmlEscapes {

// What a byte becomes: itself (Keep) or the replacement of its kind. Writers may give
// their own meanings to values from kFirstFree on.
enum Kind : std::uint8_t { Keep, Amp, Lt, Gt, Quot, Tab, Lf, Cr, Space, kFirstFree };

inline constexpr std::string_view kReplacements[] = {"",     "&amp;", "&lt;",  "&gt;", "&quot;",
                                                     "&#9;", "&#10;", "&#13;", " "};

using Table = std::array<std::uint8_t, 256>;

struct Rules {
    bool attribute = false;       // a value between double quotes: '"' escaped too
    bool greaterThan = true;      // '>' escaped
    bool carriageReturn = false;  // CR as &#13;, which a parser would otherwise read as LF
    // In an attribute: tab, LF and CR as references (kept by a parser), or as spaces
    // (which a parser would make of them anyway).
    bool whiteSpaceAsSpace = false;
};

constexpr Table table(Rules rules)
{
    Table t{};
    t['&'] = Amp;
    t['<'] = Lt;
    if (rules.greaterThan) t['>'] = Gt;
    if (rules.carriageReturn) t['\r'] = Cr;
    if (rules.attribute) {
        t['"'] = Quot;
        if (rules.whiteSpaceAsSpace) {
            t['\t'] = t['\n'] = t['\r'] = Space;
        } else {
            t['\t'] = Tab;
            t['\n'] = Lf;
            t['\r'] = Cr;
        }
    }
    return t;
}

// Appends the text with each byte the table names replaced: one append per run, since most
// text has nothing to escape, and eight lookups per test while nothing turns up.
inline void append(std::string& out, std::string_view text, const Table& table)
{
    const char* run = text.data();
    const char* const end = run + text.size();
    auto kindOf = [&table](const char* p) { return table[static_cast<unsigned char>(*p)]; };
    const char* p = run;
    while (p != end) {
        if (end - p >= 8 && (kindOf(p) | kindOf(p + 1) | kindOf(p + 2) | kindOf(p + 3) | kindOf(p + 4) | kindOf(p + 5) |
                             kindOf(p + 6) | kindOf(p + 7)) == Keep) {
            p += 8;
            continue;
        }
        const std::uint8_t kind = kindOf(p);
        if (kind != Keep) {
            out.append(run, static_cast<std::size_t>(p - run));
            out += kReplacements[kind];
            run = p + 1;
        }
        ++p;
    }
    out.append(run, static_cast<std::size_t>(end - run));
}

}  // namespace Core::XmlEscapes
