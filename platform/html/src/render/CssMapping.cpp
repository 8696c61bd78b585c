#include "render/CssMapping.h"

#include "output/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace HTML {

namespace {

using P = PropertyId;
using K = PropertyValue::Kind;

const PropertyValue& get(const ComputedValues& v, P id) { return v[index(id)]; }
double fontSizeOf(const ComputedValues& v) { return get(v, P::FontSize).number; }

bool same(double a, double b) { return std::fabs(a - b) < 1e-6; }

void declare(std::string& out, std::string_view name, std::string_view value)
{
    out += name;
    out += ':';
    out += value;
    out += ';';
}

bool rightToLeft(const ComputedValues& v)
{
    return get(v, P::WritingMode).is("rl-tb") || get(v, P::Direction).is("rtl");
}

std::string_view textAlign(const ComputedValues& v, P id)
{
    const PropertyValue& a = get(v, id);
    bool rtl = rightToLeft(v);
    // 7.16.9: start/end by direction; inside/outside as start/end of a single page.
    if (a.is("start") || a.is("inside")) return rtl ? "right" : "left";
    if (a.is("end") || a.is("outside")) return rtl ? "left" : "right";
    if (a.is("center")) return "center";
    if (a.is("justify")) return "justify";
    if (a.is("left")) return "left";
    if (a.is("right")) return "right";
    return rtl ? "right" : "left";
}

}  // namespace

int clampedInt(double v, int lo, int hi)
{
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

namespace {

std::string_view fontWeight(double w)
{
    if (w >= 700 - 1e-6 && w <= 700 + 1e-6) return "bold";
    if (same(w, 400)) return "normal";
    static constexpr std::string_view kWeights[] = {"100", "200", "300", "400", "500", "600", "700", "800", "900"};
    int i = clampedInt(std::round(w / 100) - 1, 0, 8);
    return kWeights[i];
}

std::string_view fontStyle(const PropertyValue& v)
{
    if (v.is("italic")) return "italic";
    if (v.is("oblique") || v.is("backslant")) return "oblique";
    return "normal";
}

// 7.16.7-8, 7.16.12-13 as CSS white-space.
std::string_view whiteSpace(const ComputedValues& v)
{
    bool collapse = !get(v, P::WhiteSpaceCollapse).is("false");
    bool preserveLinefeeds = get(v, P::LinefeedTreatment).is("preserve");
    bool noWrap = get(v, P::WrapOption).is("no-wrap");
    bool preserveSpaces = get(v, P::WhiteSpaceTreatment).is("preserve");
    // Readers clip long pre lines, so even no-wrap listings wrap rather than vanish.
    if (!collapse && (preserveLinefeeds || preserveSpaces)) return "pre-wrap";
    return noWrap ? "nowrap" : "normal";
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

std::string spacing(const PropertyValue& v, double fontSize)
{
    std::string s;
    if (v.isLength())
        appendEm(s, v.number, fontSize);
    else
        s = "normal";
    return s;
}

std::string_view textDecoration(const PropertyValue& v)
{
    if (v.kind != K::Keyword) return {};
    if (v.text == "underline" || v.text == "overline" || v.text == "line-through") return v.text;
    return {};
}

std::string_view borderStyle(const PropertyValue& v)
{
    static constexpr std::string_view kStyles[] = {"dotted", "dashed", "solid", "double",
                                                   "groove", "ridge",  "inset", "outset"};
    // Most boxes have none: no need to try every style on them.
    if (v.kind != K::Keyword || v.text == "none") return {};
    for (std::string_view s : kStyles)
        if (v.is(s)) return s;
    return {};
}

void border(std::string& out, std::string_view side, const ComputedValues& v, P width, P style, P color)
{
    std::string_view s = borderStyle(get(v, style));
    double w = get(v, width).number;
    if (s.empty() || w <= 0) return;
    out += "border-";
    out += side;
    out += ':';
    // Hairlines stay in px so that they remain visible at every size.
    if (w < 1.5) {
        appendNumber(out, std::max(1.0, std::round(w / 0.75)));
        out += "px";
    } else {
        appendEm(out, w, fontSizeOf(v));
    }
    out += ' ';
    out += s;
    const PropertyValue& c = get(v, color);
    if (c.kind == K::Color) {
        out += ' ';
        appendColor(out, c.color);
    }
    out += ';';
}

double borderWidth(const ComputedValues& v, P width, P style)
{
    return borderStyle(get(v, style)).empty() ? 0 : get(v, width).number;
}

void lengthDeclaration(std::string& out, std::string_view name, double points, double fontSize)
{
    if (same(points, 0)) return;
    out += name;
    out += ':';
    appendEm(out, points, fontSize);
    out += ';';
}

bool isBreak(const PropertyValue& v) { return v.is("page") || v.is("odd-page") || v.is("even-page"); }
bool isKeep(const PropertyValue& v) { return v.kind == K::Number || v.is("always"); }

}  // namespace

bool stacksLabels(const ComputedValues& values)
{
    constexpr double kWidestColumnEm = 6;
    return get(values, P::ProvisionalDistanceBetweenStarts).number > kWidestColumnEm * fontSizeOf(values);
}

void appendEm(std::string& out, double points, double fontSize)
{
    if (same(points, 0)) {
        out += '0';
        return;
    }
    appendNumber(out, points / (fontSize > 0 ? fontSize : 12));
    out += "em";
}

void appendColor(std::string& out, std::uint32_t rgb)
{
    static const char* hex = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4) out += hex[(rgb >> shift) & 0xF];
}

std::string_view genericFamily(std::string_view families)
{
    std::size_t start = 0;
    while (start <= families.size()) {
        std::size_t comma = families.find(',', start);
        std::string_view f =
            families.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        start = comma == std::string_view::npos ? families.size() + 1 : comma + 1;
        while (!f.empty() && (f.front() == ' ' || f.front() == '"' || f.front() == '\'')) f.remove_prefix(1);
        while (!f.empty() && (f.back() == ' ' || f.back() == '"' || f.back() == '\'')) f.remove_suffix(1);
        std::string lower(f);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.empty() || lower == "symbol" || lower == "zapfdingbats") continue;
        if (lower == "monospace" || lower.find("courier") != std::string::npos ||
            lower.find("mono") != std::string::npos || lower.find("consol") != std::string::npos)
            return "monospace";
        if (lower == "sans-serif" || lower.find("sans") != std::string::npos ||
            lower.find("helvetica") != std::string::npos || lower.find("arial") != std::string::npos ||
            lower.find("verdana") != std::string::npos)
            return "sans-serif";
        if (lower == "cursive" || lower == "fantasy") return lower == "cursive" ? "cursive" : "fantasy";
        return "serif";
    }
    return "serif";
}

void appendDeclarations(std::string& out, const ComputedValues& own, const CssBase& base, CssRole role)
{
    const ComputedValues& parent = *base.values;
    const double size = fontSizeOf(own);
    const bool body = role == CssRole::Body;

    // Inherited properties: written where they differ from the XHTML parent's.
    if (!body && !same(size, fontSizeOf(parent))) {
        out += "font-size:";
        appendNumber(out, size / fontSizeOf(parent));
        out += "em;";
    }
    // Most elements inherit the very same text; only a different one needs mapping.
    std::string_view ownFamily = get(own, P::FontFamily).text, parentFamily = get(parent, P::FontFamily).text;
    if (body || ownFamily.data() != parentFamily.data() || ownFamily.size() != parentFamily.size()) {
        std::string_view family = genericFamily(ownFamily);
        // A lone generic monospace makes WebKit and Blink fall back to their 13px code size;
        // naming it twice keeps the FO's size.
        if (body || family != genericFamily(parentFamily)) {
            declare(out, "font-family", family == "monospace" ? std::string_view("monospace,monospace") : family);
            // Code is the one text where a long token may break: it would run off the screen.
            if (family == "monospace") declare(out, "word-wrap", "break-word");
        }
    }
    if (!same(get(own, P::FontWeight).number, get(parent, P::FontWeight).number))
        declare(out, "font-weight", fontWeight(get(own, P::FontWeight).number));
    if (fontStyle(get(own, P::FontStyle)) != fontStyle(get(parent, P::FontStyle)))
        declare(out, "font-style", fontStyle(get(own, P::FontStyle)));
    bool smallCaps = get(own, P::FontVariant).is("small-caps");
    if (smallCaps != get(parent, P::FontVariant).is("small-caps"))
        declare(out, "font-variant", smallCaps ? "small-caps" : "normal");
    const PropertyValue& color = get(own, P::Color);
    if (color.kind == K::Color &&
        (get(parent, P::Color).kind != K::Color || color.color != get(parent, P::Color).color) &&
        !(body && color.color == 0)) {
        out += "color:";
        appendColor(out, color.color);
        out += ';';
    }
    // The same value (at the same size, for a length) is the same text: most elements
    // inherit it unchanged, so only a change is written out to compare.
    const PropertyValue& ownLine = get(own, P::LineHeight);
    const PropertyValue& parentLine = get(parent, P::LineHeight);
    if (ownLine.kind != parentLine.kind || ownLine.number != parentLine.number ||
        (ownLine.isLength() && fontSizeOf(own) != fontSizeOf(parent))) {
        std::string mine, theirs;
        lineHeight(mine, own);
        lineHeight(theirs, parent);
        if (mine != theirs) declare(out, "line-height", mine);
    }
    const bool inlineLike = role == CssRole::Inline;
    if (!inlineLike) {
        std::string_view align = textAlign(own, P::TextAlign);
        if (align != textAlign(parent, P::TextAlign)) declare(out, "text-align", align);
        double indent = get(own, P::TextIndent).number;
        if (!same(indent, get(parent, P::TextIndent).number)) {
            out += "text-indent:";
            appendEm(out, indent, size);
            out += ';';
        }
    }
    // Both "normal" unless one is a length.
    if (get(own, P::LetterSpacing).isLength() || get(parent, P::LetterSpacing).isLength() ||
        get(own, P::WordSpacing).isLength() || get(parent, P::WordSpacing).isLength()) {
        std::string mine = spacing(get(own, P::LetterSpacing), size),
                    theirs = spacing(get(parent, P::LetterSpacing), fontSizeOf(parent));
        if (mine != theirs) declare(out, "letter-spacing", mine);
        mine = spacing(get(own, P::WordSpacing), size);
        theirs = spacing(get(parent, P::WordSpacing), fontSizeOf(parent));
        if (mine != theirs) declare(out, "word-spacing", mine);
    }
    const PropertyValue& transform = get(own, P::TextTransform);
    if (transform.kind == K::Keyword && transform.text != get(parent, P::TextTransform).text &&
        (transform.is("uppercase") || transform.is("lowercase") || transform.is("capitalize") || transform.is("none")))
        declare(out, "text-transform", transform.text);
    if (whiteSpace(own) != whiteSpace(parent)) {
        declare(out, "white-space", whiteSpace(own));
        if (whiteSpace(own) == "pre-wrap") declare(out, "word-wrap", "break-word");
    }
    // Hyphenation where the FO asks for it in a language the reader knows; the prefixed
    // forms are those EPUB readers honour.
    const bool hyphenate = get(own, P::Hyphenate).is("true") && !get(own, P::Language).is("none");
    if (hyphenate != (get(parent, P::Hyphenate).is("true") && !get(parent, P::Language).is("none")) &&
        (hyphenate || !body)) {
        const std::string_view value = hyphenate ? "auto" : "manual";
        declare(out, "-epub-hyphens", value);
        declare(out, "-webkit-hyphens", value);
        declare(out, "adobe-hyphenate", hyphenate ? "auto" : "none");
        declare(out, "hyphens", value);
    }
    if (get(own, P::Visibility).is("hidden") != get(parent, P::Visibility).is("hidden"))
        declare(out, "visibility", get(own, P::Visibility).is("hidden") ? "hidden" : "visible");
    if (rightToLeft(own) != rightToLeft(parent)) declare(out, "direction", rightToLeft(own) ? "rtl" : "ltr");
    if (!inlineLike) {
        for (P id : {P::Orphans, P::Widows}) {
            if (!same(get(own, id).number, get(parent, id).number)) {
                out += id == P::Orphans ? "orphans:" : "widows:";
                appendNumber(out, get(own, id).number);
                out += ';';
            }
        }
    }
    // Prose and headings keep their words whole: the reader breaks lines between words.
    if (body) return;

    // Not inherited: written where they are not initial.
    std::string_view decoration = textDecoration(get(own, P::TextDecoration));
    if (!decoration.empty()) declare(out, "text-decoration", decoration);
    const PropertyValue& background = get(own, P::BackgroundColor);
    if (background.kind == K::Color) {
        out += "background-color:";
        appendColor(out, background.color);
        out += ';';
    }

    if (role == CssRole::Caption) {
        const PropertyValue& side = get(own, P::CaptionSide);
        if (side.is("after") || side.is("bottom") || side.is("end")) declare(out, "caption-side", "bottom");
    }
    if (role == CssRole::TablePart || role == CssRole::Flow || role == CssRole::Caption) return;

    const bool rtl = rightToLeft(own);
    const double ownLeft = rtl ? base.ownEndIndent : base.ownStartIndent;
    const double ownRight = rtl ? base.ownStartIndent : base.ownEndIndent;
    const bool blockBox = role == CssRole::Block || role == CssRole::ListItem || role == CssRole::ListLabel ||
                          role == CssRole::FloatStart || role == CssRole::FloatEnd || role == CssRole::Container ||
                          role == CssRole::Table;
    if (role == CssRole::ListLabel && !base.stackedLabel) {
        // 7.30.12: the label box spans [start-indent, body-start() - separation]. It may
        // grow with a longer label ("10."), pushing the body's first line aside, never into it.
        declare(out, "float", rtl ? "right" : "left");
        out += "min-width:";
        appendEm(out, base.labelWidth, size);
        out += ';';
        double gap = std::max(get(own, P::ProvisionalDistanceBetweenStarts).number - base.labelWidth, 0.25 * size);
        if (!rtl) lengthDeclaration(out, "margin-right", gap, size);
    } else if (role == CssRole::FloatStart || role == CssRole::FloatEnd) {
        // A side float takes at most half of the width, so that text flows beside it.
        declare(out, "float", (role == CssRole::FloatStart) != rtl ? "left" : "right");
        declare(out, "max-width", "50%");
    } else if (role == CssRole::ListItem) {
        declare(out, "clear", "both");
    } else if (role == CssRole::Table) {
        if (get(own, P::BorderCollapse).is("separate")) declare(out, "border-collapse", "separate");
        // 7.28.16: the columns keep their widths; a long token in a cell breaks rather than
        // widen the table past the screen.
        if (base.fixedLayout) {
            declare(out, "table-layout", "fixed");
            declare(out, "word-wrap", "break-word");
        }
        const PropertyValue& width = get(own, P::Width);
        double share = width.kind == K::Percent                      ? width.number
                       : width.isLength() && base.referenceWidth > 0 ? width.number / base.referenceWidth * 100
                                                                     : -1;
        if (share > 0) {
            out += "width:";
            appendNumber(out, std::min(share, 100.0));
            out += "%;";
        }
    } else if (role == CssRole::Container) {
        // Its height and position belong to a page; its width, as a share of the screen.
        const PropertyValue& width = get(own, P::Width);
        double share = width.kind == K::Percent                      ? width.number
                       : width.isLength() && base.referenceWidth > 0 ? width.number / base.referenceWidth * 100
                                                                     : -1;
        if (share > 0 && share < 100) {
            out += "max-width:";
            appendNumber(out, share);
            out += "%;";
        }
    }
    if (blockBox) {
        if (!base.discardSpaceBefore)
            lengthDeclaration(out, "margin-top",
                              base.spaceBefore >= 0 ? base.spaceBefore : get(own, P::SpaceBefore).number, size);
        lengthDeclaration(out, "margin-bottom", get(own, P::SpaceAfter).number, size);
        // 7.11.7: margin = this box's indent - the parent box's - own border and padding.
        double leftMargin = ownLeft - (rtl ? base.endIndent : base.startIndent) -
                            borderWidth(own, P::BorderLeftWidth, P::BorderLeftStyle) - get(own, P::PaddingLeft).number;
        double rightMargin = ownRight - (rtl ? base.startIndent : base.endIndent) -
                             borderWidth(own, P::BorderRightWidth, P::BorderRightStyle) -
                             get(own, P::PaddingRight).number;
        // A box may stand left of its parent's content edge (a heading outdented from the
        // body text), but never left of the reference area: FO lets padding and borders reach
        // into the page margin, and a screen has none.
        double leftBase = rtl ? base.endIndent : base.startIndent, rightBase = rtl ? base.startIndent : base.endIndent;
        if (base.startMarginCap >= 0)
            (rtl ? rightMargin : leftMargin) = std::min(rtl ? rightMargin : leftMargin, base.startMarginCap);
        lengthDeclaration(out, "margin-left", std::max(-leftBase, leftMargin), size);
        // A label's end-indent (label-end()) only bounds its width.
        if (role != CssRole::ListLabel) lengthDeclaration(out, "margin-right", std::max(-rightBase, rightMargin), size);
    }
    lengthDeclaration(out, "padding-top", get(own, P::PaddingTop).number, size);
    lengthDeclaration(out, "padding-bottom", get(own, P::PaddingBottom).number, size);
    lengthDeclaration(out, "padding-left", get(own, P::PaddingLeft).number, size);
    lengthDeclaration(out, "padding-right", get(own, P::PaddingRight).number, size);
    border(out, "top", own, P::BorderTopWidth, P::BorderTopStyle, P::BorderTopColor);
    border(out, "bottom", own, P::BorderBottomWidth, P::BorderBottomStyle, P::BorderBottomColor);
    border(out, "left", own, P::BorderLeftWidth, P::BorderLeftStyle, P::BorderLeftColor);
    border(out, "right", own, P::BorderRightWidth, P::BorderRightStyle, P::BorderRightColor);

    if (role == CssRole::Cell) {
        // 7.14.4 display-align; the sheet makes cells top-aligned (auto and before).
        const PropertyValue& align = get(own, P::DisplayAlign);
        if (align.is("center"))
            declare(out, "vertical-align", "middle");
        else if (align.is("after"))
            declare(out, "vertical-align", "bottom");
        return;
    }
    if (base.url) declare(out, "word-wrap", "break-word");
    if (role == CssRole::Inline) {
        const PropertyValue& shift = get(own, P::BaselineShift);
        if (shift.is("super") || shift.is("sub")) {
            declare(out, "vertical-align", shift.text);
            declare(out, "line-height", "0");
        } else if (shift.isLength() && !same(shift.number, 0)) {
            out += "vertical-align:";
            appendEm(out, shift.number, size);
            out += ';';
        }
    } else {
        if (isBreak(get(own, P::BreakBefore)) || base.breakBefore)
            declare(out, "page-break-before", "always");
        else if (isKeep(get(own, P::KeepWithPrevious)))
            declare(out, "page-break-before", "avoid");
        if (isBreak(get(own, P::BreakAfter)))
            declare(out, "page-break-after", "always");
        else if (isKeep(get(own, P::KeepWithNext)))
            declare(out, "page-break-after", "avoid");
        if (base.shortBox && isKeep(get(own, P::KeepTogether)) && !isKeep(get(parent, P::KeepTogether)))
            declare(out, "page-break-inside", "avoid");
    }
}

}  // namespace HTML
