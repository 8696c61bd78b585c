#include "output/HtmlText.h"
#include "render/css/CssGroups.h"

#include <algorithm>

namespace HTML {

bool stacksLabels(const ComputedValues& values)
{
    constexpr double kWidestColumnEm = 6;
    return Css::get(values, PropertyId::ProvisionalDistanceBetweenStarts).number >
           kWidestColumnEm * Css::fontSizeOf(values);
}

namespace Css {

namespace {

using P = PropertyId;
using K = PropertyValue::Kind;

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

bool isBlockBox(CssRole role)
{
    return role == CssRole::Block || role == CssRole::ListItem || role == CssRole::ListLabel ||
           role == CssRole::FloatStart || role == CssRole::FloatEnd || role == CssRole::Container ||
           role == CssRole::Table;
}

}  // namespace

void appendBackgroundCss(std::string& out, const Input& in)
{
    const PropertyValue& background = get(in.own, P::BackgroundColor);
    if (background.kind != K::Color) return;
    out += "background-color:";
    appendColor(out, background.color);
    out += ';';
}

void appendPlacementCss(std::string& out, const Input& in)
{
    const bool rtl = rightToLeft(in.own);
    if (in.base.blockAsSpan) declare(out, "display", "block");
    if (in.role == CssRole::ListLabel && !in.base.stackedLabel) {
        // 7.30.12: the label box spans [start-indent, body-start() - separation]. It may
        // grow with a longer label ("10."), pushing the body's first line aside, never into it.
        declare(out, "float", rtl ? "right" : "left");
        if (in.base.termLabel) declare(out, "clear", "both");
        out += "min-width:";
        appendEm(out, in.base.labelWidth, in.size);
        out += ';';
        double gap =
            std::max(get(in.own, P::ProvisionalDistanceBetweenStarts).number - in.base.labelWidth, 0.25 * in.size);
        if (!rtl) declareLength(out, "margin-right", gap, in.size);
    } else if (in.role == CssRole::FloatStart || in.role == CssRole::FloatEnd) {
        // A side float takes at most half of the width, so that text flows beside it.
        declare(out, "float", (in.role == CssRole::FloatStart) != rtl ? "left" : "right");
        declare(out, "max-width", "50%");
    } else if (in.role == CssRole::ListItem || (in.role == CssRole::ListLabel && in.base.termLabel)) {
        declare(out, "clear", "both");
    } else if (in.role == CssRole::Container) {
        // Its height and position belong to a page; its width, as a share of the screen.
        double share = widthShare(in.own, in.base);
        if (share > 0 && share < 100) {
            out += "max-width:";
            appendNumber(out, share);
            out += "%;";
        }
    }
}

void appendMarginCss(std::string& out, const Input& in)
{
    if (!isBlockBox(in.role)) return;
    const ComputedValues& own = in.own;
    const CssBase& base = in.base;
    const double size = in.size;
    const bool rtl = rightToLeft(own);
    if (!base.discardSpaceBefore)
        declareLength(out, "margin-top", base.spaceBefore >= 0 ? base.spaceBefore : get(own, P::SpaceBefore).number,
                      size);
    declareLength(out, "margin-bottom", get(own, P::SpaceAfter).number, size);
    // 7.11.7: margin = this box's indent - the parent box's - own border and padding.
    const double ownLeft = rtl ? base.ownEndIndent : base.ownStartIndent;
    const double ownRight = rtl ? base.ownStartIndent : base.ownEndIndent;
    double leftMargin = ownLeft - (rtl ? base.endIndent : base.startIndent) -
                        borderWidth(own, P::BorderLeftWidth, P::BorderLeftStyle) - get(own, P::PaddingLeft).number;
    double rightMargin = ownRight - (rtl ? base.startIndent : base.endIndent) -
                         borderWidth(own, P::BorderRightWidth, P::BorderRightStyle) - get(own, P::PaddingRight).number;
    // A box may stand left of its parent's content edge (a heading outdented from the
    // body text), but never left of the reference area: FO lets padding and borders reach
    // into the page margin, and a screen has none.
    double leftBase = rtl ? base.endIndent : base.startIndent, rightBase = rtl ? base.startIndent : base.endIndent;
    if (base.startMarginCap >= 0)
        (rtl ? rightMargin : leftMargin) = std::min(rtl ? rightMargin : leftMargin, base.startMarginCap);
    declareLength(out, "margin-left", std::max(-leftBase, leftMargin), size);
    // A label's end-indent (label-end()) only bounds its width.
    if (in.role != CssRole::ListLabel) declareLength(out, "margin-right", std::max(-rightBase, rightMargin), size);
}

void appendPaddingAndBorderCss(std::string& out, const Input& in)
{
    const ComputedValues& own = in.own;
    declareLength(out, "padding-top", get(own, P::PaddingTop).number, in.size);
    declareLength(out, "padding-bottom", get(own, P::PaddingBottom).number, in.size);
    declareLength(out, "padding-left", get(own, P::PaddingLeft).number, in.size);
    declareLength(out, "padding-right", get(own, P::PaddingRight).number, in.size);
    border(out, "top", own, P::BorderTopWidth, P::BorderTopStyle, P::BorderTopColor);
    border(out, "bottom", own, P::BorderBottomWidth, P::BorderBottomStyle, P::BorderBottomColor);
    border(out, "left", own, P::BorderLeftWidth, P::BorderLeftStyle, P::BorderLeftColor);
    border(out, "right", own, P::BorderRightWidth, P::BorderRightStyle, P::BorderRightColor);
}

}  // namespace Css
}  // namespace HTML
