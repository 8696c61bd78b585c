#include "render/css/CssGroups.h"

namespace HTML::Css {

namespace {

using P = PropertyId;
using K = PropertyValue::Kind;

std::string_view textAlign(const ComputedValues& v)
{
    const PropertyValue& a = get(v, P::TextAlign);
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

std::string spacing(const PropertyValue& v, double fontSize)
{
    std::string s;
    if (v.isLength())
        appendEm(s, v.number, fontSize);
    else
        s = "normal";
    return s;
}

bool hyphenates(const ComputedValues& v) { return get(v, P::Hyphenate).is("true") && !get(v, P::Language).is("none"); }

void alignment(std::string& out, const Input& in)
{
    std::string_view align = textAlign(in.own);
    if (align != textAlign(in.parent)) declare(out, "text-align", align);
    double indent = get(in.own, P::TextIndent).number;
    if (!same(indent, get(in.parent, P::TextIndent).number)) {
        out += "text-indent:";
        appendEm(out, indent, in.size);
        out += ';';
    }
}

void letterAndWordSpacing(std::string& out, const Input& in)
{
    // Both "normal" unless one is a length.
    if (!get(in.own, P::LetterSpacing).isLength() && !get(in.parent, P::LetterSpacing).isLength() &&
        !get(in.own, P::WordSpacing).isLength() && !get(in.parent, P::WordSpacing).isLength())
        return;
    const double parentSize = fontSizeOf(in.parent);
    std::string mine = spacing(get(in.own, P::LetterSpacing), in.size),
                theirs = spacing(get(in.parent, P::LetterSpacing), parentSize);
    if (mine != theirs) declare(out, "letter-spacing", mine);
    mine = spacing(get(in.own, P::WordSpacing), in.size);
    theirs = spacing(get(in.parent, P::WordSpacing), parentSize);
    if (mine != theirs) declare(out, "word-spacing", mine);
}

void hyphenation(std::string& out, const Input& in)
{
    // Hyphenation where the FO asks for it in a language the reader knows; the prefixed
    // forms are those EPUB readers honour.
    const bool hyphenate = hyphenates(in.own);
    if (hyphenate == hyphenates(in.parent) || (!hyphenate && in.role == CssRole::Body)) return;
    const std::string_view value = hyphenate ? "auto" : "manual";
    declare(out, "-epub-hyphens", value);
    declare(out, "-webkit-hyphens", value);
    declare(out, "adobe-hyphenate", hyphenate ? "auto" : "none");
    declare(out, "hyphens", value);
}

}  // namespace

void appendInheritedTextCss(std::string& out, const Input& in)
{
    if (in.role != CssRole::Inline) alignment(out, in);
    letterAndWordSpacing(out, in);
    const PropertyValue& transform = get(in.own, P::TextTransform);
    if (transform.kind == K::Keyword && transform.text != get(in.parent, P::TextTransform).text &&
        (transform.is("uppercase") || transform.is("lowercase") || transform.is("capitalize") || transform.is("none")))
        declare(out, "text-transform", transform.text);
    if (whiteSpace(in.own) != whiteSpace(in.parent)) {
        declare(out, "white-space", whiteSpace(in.own));
        if (whiteSpace(in.own) == "pre-wrap") declare(out, "word-wrap", "break-word");
    }
    hyphenation(out, in);
    const bool hidden = get(in.own, P::Visibility).is("hidden");
    if (hidden != get(in.parent, P::Visibility).is("hidden")) declare(out, "visibility", hidden ? "hidden" : "visible");
    const bool rtl = rightToLeft(in.own);
    if (rtl != rightToLeft(in.parent)) declare(out, "direction", rtl ? "rtl" : "ltr");
}

void appendDecorationCss(std::string& out, const Input& in)
{
    const PropertyValue& v = get(in.own, P::TextDecoration);
    if (v.kind == K::Keyword && (v.text == "underline" || v.text == "overline" || v.text == "line-through"))
        declare(out, "text-decoration", v.text);
}

void appendWordBreakCss(std::string& out, const Input& in)
{
    if (in.base.url) declare(out, "word-wrap", "break-word");
}

void appendBaselineCss(std::string& out, const Input& in)
{
    const PropertyValue& shift = get(in.own, P::BaselineShift);
    if (shift.is("super") || shift.is("sub")) {
        declare(out, "vertical-align", shift.text);
        declare(out, "line-height", "0");
    } else if (shift.isLength() && !same(shift.number, 0)) {
        out += "vertical-align:";
        appendEm(out, shift.number, in.size);
        out += ';';
    }
}

}  // namespace HTML::Css

namespace HTML {

bool keepsLinefeedsAsText(const ComputedValues& v)
{
    using Css::get;
    return get(v, PropertyId::WhiteSpaceCollapse).is("false") && get(v, PropertyId::LinefeedTreatment).is("preserve");
}

// Each line an inline-block, as wide as the listing's box at most (a long token breaks
// inside it), its first line pulled back to the listing's edge by a negative text-indent;
// the box's padding is the room the later lines hang in. The linefeeds between lines stay
// text and the box is a block of its own, so a copy keeps the source lines. 1.8em lies
// between a two- and a four-space indent of a monospace font, so a continuation is not taken
// for an indented line. A reader without inline-block shows the lines as before, the whole
// listing 1.8em in.
std::string_view listingDeclarations() { return "display:block;padding-left:1.8em;text-indent:0"; }
std::string_view listingLineDeclarations() { return "display:inline-block;max-width:100%;text-indent:-1.8em"; }

}  // namespace HTML
