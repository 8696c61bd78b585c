/*
 * Turns one element's shorthand texts into texts per property, written into a single array where a
 * later write replaces an earlier one, so the order of the calls in expandShorthands decides which
 * shorthand wins. The results are views of the attribute texts or of string literals: nothing is
 * copied, and the attributes must outlive them. A slot that no shorthand writes keeps what the
 * caller put there, so the caller empties the array first.
 */
#include "properties/Shorthands.h"

#include "properties/Expression.h"

#include <cctype>

namespace HTML {

namespace {

using P = PropertyId;
using S = ShorthandId;

// The five arrays share the order top, right, bottom, left; fourSides pairs its values with them
// by position, and borderSides takes 0 to 3 as indices into them.
constexpr P kWidths[4] = {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth};
constexpr P kStyles[4] = {P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle, P::BorderLeftStyle};
constexpr P kColors[4] = {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor};
constexpr P kMargins[4] = {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
constexpr P kPaddings[4] = {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};

bool isBorderStyle(std::string_view t)
{
    return t == "none" || t == "hidden" || t == "dotted" || t == "dashed" || t == "solid" || t == "double" ||
           t == "groove" || t == "ridge" || t == "inset" || t == "outset";
}

bool looksLikeColor(std::string_view t)
{
    // Only whether the token parses matters: the number is dropped and the callers store the
    // token's text.
    std::uint32_t rgb;
    return parseColor(t, rgb) || t.starts_with("rgb") || t.starts_with("system-color") || t == "transparent";
}

// 1 to 4 values: top, right, bottom, left as CSS 2 orders them (7.31.x).
void fourSides(std::string_view text, const P (&sides)[4], ShorthandValues& out)
{
    std::string_view v[4];
    int n = 0;
    // Counting goes on past the fourth token while storing stops, so that five values can be told
    // from four and refused instead of cut short.
    forEachToken(text, [&](std::string_view t) {
        if (n < 4) v[n] = t;
        ++n;
    });
    // Nothing is written for a blank text or too many values, so what a more general shorthand set
    // before stays in place.
    if (n == 0 || n > 4) return;
    if (n == 1)
        v[1] = v[2] = v[3] = v[0];
    else if (n == 2) {
        // "1pt 2pt" becomes 1pt 2pt 1pt 2pt; with three values, "1pt 2pt 3pt", only the left is
        // missing and takes the right's 2pt.
        v[2] = v[0];
        v[3] = v[1];
    } else if (n == 3)
        v[3] = v[1];
    for (int i = 0; i < 4; ++i) out[index(sides[i])] = v[i];
}

// "width style color" in any order, for the listed sides.
void borderSides(std::string_view text, std::initializer_list<int> sides, ShorthandValues& out)
{
    std::string_view width, style, color;
    // The tokens are told apart by what they are, not by place, and what is neither style nor
    // colour counts as the width. "solid rgb(0, 0, 0) 2pt" is three tokens, since blanks inside
    // parentheses do not split.
    forEachToken(text, [&](std::string_view t) {
        if (isBorderStyle(t))
            style = t;
        else if (looksLikeColor(t))
            color = t;
        else
            width = t;
    });
    // The shorthand resets what it does not name (7.31.3).
    if (style.empty()) style = "none";
    if (width.empty()) width = "medium";
    for (int side : sides) {
        out[index(kWidths[side])] = width;
        out[index(kStyles[side])] = style;
        if (!color.empty()) out[index(kColors[side])] = color;
    }
}

// [style || variant || weight]? size[/line-height]? family (7.31.13).
void font(std::string_view text, ShorthandValues& out)
{
    // Takes one word at a time until a size or a family is met; either one ends the loop, as the
    // family is the rest of the text.
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        std::string_view t = text.substr(start, i - start);
        if (t.empty()) break;
        // The order of the tests matters: "small-caps" must be caught before the search for
        // "small" takes it for a size, and "700" as a weight before the test for a leading digit
        // does.
        if (t == "italic" || t == "oblique" || t == "backslant")
            out[index(P::FontStyle)] = t;
        else if (t == "small-caps")
            out[index(P::FontVariant)] = t;
        else if (t == "bold" || t == "bolder" || t == "lighter" ||
                 (t.size() == 3 && std::isdigit(static_cast<unsigned char>(t[0])) && t.substr(1) == "00"))
            out[index(P::FontWeight)] = t;
        else if (t == "normal")
            continue;
        else if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.' ||
                 t.find("small") != std::string_view::npos || t.find("large") != std::string_view::npos ||
                 t == "medium") {
            std::size_t slash = t.find('/');
            // For "bold 12pt/14pt Times, serif" the slash is at 4: size "12pt", line height
            // "14pt", family "Times, serif". Without a slash, substr up to npos gives the whole
            // word.
            out[index(P::FontSize)] = t.substr(0, slash);
            if (slash != std::string_view::npos) out[index(P::LineHeight)] = t.substr(slash + 1);
            while (i < text.size() && text[i] == ' ') ++i;
            if (i < text.size()) out[index(P::FontFamily)] = text.substr(i);
            return;
        } else {
            // No size came first, so this word already belongs to the family, which therefore
            // starts at the word and not after it.
            out[index(P::FontFamily)] = text.substr(start);
            return;
        }
    }
}

// The caller pairs the properties: a break before goes with the keep to the previous, a break
// after with the keep to the next. Other values, such as "auto", write neither.
void pageBreak(std::string_view text, P breakProperty, P keepProperty, ShorthandValues& out)
{
    // 7.31.16-18: always -> page break; avoid -> keep always.
    if (text == "always" || text == "left" || text == "right")
        out[index(breakProperty)] = "page";
    else if (text == "avoid")
        out[index(keepProperty)] = "always";
}

void whiteSpace(std::string_view text, ShorthandValues& out)
{
    // 7.31.21: the CSS values in terms of the four FO properties.
    if (text == "pre") {
        out[index(P::WhiteSpaceCollapse)] = "false";
        out[index(P::LinefeedTreatment)] = "preserve";
        out[index(P::WhiteSpaceTreatment)] = "preserve";
        out[index(P::WrapOption)] = "no-wrap";
    } else if (text == "nowrap") {
        out[index(P::WrapOption)] = "no-wrap";
    } else if (text == "normal") {
        out[index(P::WhiteSpaceCollapse)] = "true";
        out[index(P::LinefeedTreatment)] = "treat-as-space";
        out[index(P::WrapOption)] = "wrap";
    }
}

// The first character decides, and the length is not parsed here: "-2pt" and ".5em" pass as they
// are, while a keyword such as "middle" sets nothing.
void verticalAlign(std::string_view text, ShorthandValues& out)
{
    // 7.31.20: only the baseline-shift part matters to a reflowable rendering.
    if (text == "super" || text == "sub")
        out[index(P::BaselineShift)] = text;
    else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        out[index(P::BaselineShift)] = text;
}

void xmlLang(std::string_view text, ShorthandValues& out)
{
    // 7.31.24: language and country from an RFC 3066 tag.
    std::size_t dash = text.find_first_of("-_");
    // "en-US" has its dash at 2 and gives "en" and "US"; "en" has none, so the language is the
    // whole text and the country is not written.
    out[index(P::Language)] = text.substr(0, dash);
    if (dash != std::string_view::npos) out[index(P::Country)] = text.substr(dash + 1);
}

}  // namespace

void expandShorthands(const std::array<std::string_view, kShorthandCount>& texts, ShorthandValues& out)
{
    auto text = [&](S id) { return texts[static_cast<std::size_t>(id)]; };
    if (!text(S::Margin).empty()) fourSides(text(S::Margin), kMargins, out);
    if (!text(S::Padding).empty()) fourSides(text(S::Padding), kPaddings, out);
    // From general to specific, each overwriting the last. With border "1pt solid", border-width
    // "3pt" and border-top "2pt dashed", the top ends as 2pt dashed and the other sides as 3pt
    // solid.
    if (!text(S::Border).empty()) borderSides(text(S::Border), {0, 1, 2, 3}, out);
    if (!text(S::BorderWidth).empty()) fourSides(text(S::BorderWidth), kWidths, out);
    if (!text(S::BorderStyle).empty()) fourSides(text(S::BorderStyle), kStyles, out);
    if (!text(S::BorderColor).empty()) fourSides(text(S::BorderColor), kColors, out);
    if (!text(S::BorderTop).empty()) borderSides(text(S::BorderTop), {0}, out);
    if (!text(S::BorderRight).empty()) borderSides(text(S::BorderRight), {1}, out);
    if (!text(S::BorderBottom).empty()) borderSides(text(S::BorderBottom), {2}, out);
    if (!text(S::BorderLeft).empty()) borderSides(text(S::BorderLeft), {3}, out);
    if (!text(S::Font).empty()) font(text(S::Font), out);
    if (!text(S::Background).empty()) {
        // Only a colour is taken from the background; other tokens are passed over, and of several
        // colours the last one stays.
        forEachToken(text(S::Background), [&](std::string_view t) {
            if (looksLikeColor(t)) out[index(P::BackgroundColor)] = t;
        });
    }
    if (!text(S::PageBreakBefore).empty())
        pageBreak(text(S::PageBreakBefore), P::BreakBefore, P::KeepWithPrevious, out);
    if (!text(S::PageBreakAfter).empty()) pageBreak(text(S::PageBreakAfter), P::BreakAfter, P::KeepWithNext, out);
    if (text(S::PageBreakInside) == "avoid") out[index(P::KeepTogether)] = "always";
    if (!text(S::WhiteSpace).empty()) whiteSpace(text(S::WhiteSpace), out);
    if (!text(S::VerticalAlign).empty()) verticalAlign(text(S::VerticalAlign), out);
    if (!text(S::XmlLang).empty()) xmlLang(text(S::XmlLang), out);
}

}  // namespace HTML
