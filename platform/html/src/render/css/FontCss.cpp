/*
 * Writes an element's font properties by comparing its values with its parent's and appending what
 * differs. Family names are reduced to a CSS generic first, and style and line height are compared
 * in their CSS form, so two different values that come out alike write nothing. The body is the
 * exception: its family is written even when it equals the parent's, and its font size is not
 * written here.
 */
#include "output/HtmlText.h"
#include "render/css/CssGroups.h"

#include <core/AsciiCase.h>

namespace HTML {

std::string_view genericFamily(std::string_view families)
{
    // The first name that is neither empty nor a symbol font decides, and later ones are not read:
    // "Symbol, Arial, serif" gives sans-serif.
    std::size_t start = 0;
    while (start <= families.size()) {
        std::size_t comma = families.find(',', start);
        std::string_view f =
            families.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // After the last name start moves past the size, which ends the loop; without the + 1 an
        // empty tail would be read again and again.
        start = comma == std::string_view::npos ? families.size() + 1 : comma + 1;
        while (!f.empty() && (f.front() == ' ' || f.front() == '"' || f.front() == '\'')) f.remove_prefix(1);
        while (!f.empty() && (f.back() == ' ' || f.back() == '"' || f.back() == '\'')) f.remove_suffix(1);
        const std::string lower = Core::asciiLower(f);
        if (lower.empty() || lower == "symbol" || lower == "zapfdingbats") continue;
        // Tested before the sans names, because a name such as "DejaVu Sans Mono" holds both words
        // and has to come out as monospace.
        if (lower == "monospace" || lower.find("courier") != std::string::npos ||
            lower.find("mono") != std::string::npos || lower.find("consol") != std::string::npos)
            return "monospace";
        if (lower == "sans-serif" || lower.find("sans") != std::string::npos ||
            lower.find("helvetica") != std::string::npos || lower.find("arial") != std::string::npos ||
            lower.find("verdana") != std::string::npos)
            return "sans-serif";
        if (lower == "cursive" || lower == "fantasy") return lower == "cursive" ? "cursive" : "fantasy";
        // An unrecognised name ends the search too, so "Georgia, sans-serif" gives serif.
        return "serif";
    }
    return "serif";
}

namespace Css {

namespace {

using P = PropertyId;
using K = PropertyValue::Kind;

std::string_view fontWeight(double w)
{
    if (w >= 700 - 1e-6 && w <= 700 + 1e-6) return "bold";
    if (same(w, 400)) return "normal";
    static constexpr std::string_view kWeights[] = {"100", "200", "300", "400", "500", "600", "700", "800", "900"};
    // Rounds to the nearest hundred, then shifts to a table index: 620 gives 6 - 1 = 5, "600". The
    // clamp keeps weights below 100 or above 900 inside the table.
    int i = clampedInt(std::round(w / 100) - 1, 0, 8);
    return kWeights[i];
}

std::string_view fontStyle(const PropertyValue& v)
{
    if (v.is("italic")) return "italic";
    if (v.is("oblique") || v.is("backslant")) return "oblique";
    return "normal";
}

void lineHeight(std::string& out, const ComputedValues& v)
{
    const PropertyValue& lh = get(v, P::LineHeight);
    if (lh.kind == K::Number)
        appendNumber(out, lh.number);
    else if (lh.isLength())
        appendNumber(out, lh.number / fontSizeOf(v));  // unitless, see 7.16.4
    else
        out += "normal";
}

void family(std::string& out, const Input& in, bool body)
{
    // Most elements inherit the very same text; only a different one needs mapping.
    std::string_view ownFamily = get(in.own, P::FontFamily).text, parentFamily = get(in.parent, P::FontFamily).text;
    // Compares addresses, not characters: the same address and size must be the same text. Equal
    // text stored elsewhere just goes on to the comparison of generics.
    if (!body && ownFamily.data() == parentFamily.data() && ownFamily.size() == parentFamily.size()) return;
    std::string_view generic = genericFamily(ownFamily);
    if (!body && generic == genericFamily(parentFamily)) return;
    // A lone generic monospace makes WebKit and Blink fall back to their 13px code size;
    // naming it twice keeps the FO's size.
    declare(out, "font-family", generic == "monospace" ? std::string_view("monospace,monospace") : generic);
    // Code is the one text where a long token may break: it would run off the screen.
    if (generic == "monospace") declare(out, "word-wrap", "break-word");
}

void lineHeightIfChanged(std::string& out, const Input& in)
{
    // The same value (at the same size, for a length) is the same text: most elements
    // inherit it unchanged, so only a change is written out to compare.
    const PropertyValue& ownLine = get(in.own, P::LineHeight);
    // A length is written as a ratio to the font size, so an unchanged 18 points still needs
    // comparing when the size goes from 12 to 9: the ratio goes from 1.5 to 2.
    const PropertyValue& parentLine = get(in.parent, P::LineHeight);
    if (ownLine.kind == parentLine.kind && ownLine.number == parentLine.number &&
        !(ownLine.isLength() && in.size != fontSizeOf(in.parent)))
        return;
    std::string mine, theirs;
    lineHeight(mine, in.own);
    lineHeight(theirs, in.parent);
    if (mine != theirs) declare(out, "line-height", mine);
}

}  // namespace

void appendFontCss(std::string& out, const Input& in)
{
    const bool body = in.role == CssRole::Body;
    // An em in font-size refers to the parent's size, hence the division by it: 9 points inside 12
    // give 0.75em.
    if (!body && !same(in.size, fontSizeOf(in.parent))) {
        out += "font-size:";
        appendNumber(out, in.size / fontSizeOf(in.parent));
        out += "em;";
    }
    family(out, in, body);
    if (!same(get(in.own, P::FontWeight).number, get(in.parent, P::FontWeight).number))
        declare(out, "font-weight", fontWeight(get(in.own, P::FontWeight).number));
    if (fontStyle(get(in.own, P::FontStyle)) != fontStyle(get(in.parent, P::FontStyle)))
        declare(out, "font-style", fontStyle(get(in.own, P::FontStyle)));
    bool smallCaps = get(in.own, P::FontVariant).is("small-caps");
    if (smallCaps != get(in.parent, P::FontVariant).is("small-caps"))
        declare(out, "font-variant", smallCaps ? "small-caps" : "normal");
    // Color 0 is left out on the body alone; an element further down that returns to 0 from
    // another color still writes it.
    const PropertyValue& color = get(in.own, P::Color);
    if (color.kind == K::Color &&
        (get(in.parent, P::Color).kind != K::Color || color.color != get(in.parent, P::Color).color) &&
        !(body && color.color == 0)) {
        out += "color:";
        appendColor(out, color.color);
        out += ';';
    }
    lineHeightIfChanged(out, in);
}

}  // namespace Css
}  // namespace HTML
