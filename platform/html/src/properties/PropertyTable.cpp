#include "properties/PropertyTable.h"

#include "properties/NameLookup.h"

#include <array>
#include <string>

namespace HTML {

namespace {

using P = PropertyId;
using B = PercentBase;
constexpr bool I = true;   // inherited
constexpr bool N = false;  // not inherited

// Order must follow PropertyId. Initial values from XSL 1.1 chapter 7.
constexpr PropertyInfo kTable[] = {
    {P::FontFamily, "font-family", I, "serif", B::None},
    {P::FontSize, "font-size", I, "12pt", B::ParentFontSize},
    {P::FontWeight, "font-weight", I, "normal", B::None},
    {P::FontStyle, "font-style", I, "normal", B::None},
    {P::FontVariant, "font-variant", I, "normal", B::None},
    {P::Color, "color", I, "black", B::None},
    {P::BackgroundColor, "background-color", N, "transparent", B::None},
    {P::LineHeight, "line-height", I, "normal", B::OwnFontSize},
    {P::TextAlign, "text-align", I, "start", B::None},
    {P::TextAlignLast, "text-align-last", I, "relative", B::None},
    {P::TextIndent, "text-indent", I, "0pt", B::ReferenceWidth},
    {P::LetterSpacing, "letter-spacing", I, "normal", B::None},
    {P::WordSpacing, "word-spacing", I, "normal", B::None},
    {P::TextTransform, "text-transform", I, "none", B::None},
    {P::TextDecoration, "text-decoration", N, "none", B::None},
    {P::Visibility, "visibility", I, "visible", B::None},
    {P::WhiteSpaceCollapse, "white-space-collapse", I, "true", B::None},
    {P::LinefeedTreatment, "linefeed-treatment", I, "treat-as-space", B::None},
    {P::WhiteSpaceTreatment, "white-space-treatment", I, "ignore-if-surrounding-linefeed", B::None},
    {P::WrapOption, "wrap-option", I, "wrap", B::None},
    {P::WritingMode, "writing-mode", I, "lr-tb", B::None},
    {P::Direction, "direction", I, "ltr", B::None},
    {P::Language, "language", I, "none", B::None},
    {P::Country, "country", I, "none", B::None},
    {P::Hyphenate, "hyphenate", I, "false", B::None},
    {P::StartIndent, "start-indent", I, "0pt", B::ReferenceWidth},
    {P::EndIndent, "end-indent", I, "0pt", B::ReferenceWidth},
    {P::SpaceBefore, "space-before", N, "0pt", B::ReferenceWidth, P::MarginTop},
    {P::SpaceAfter, "space-after", N, "0pt", B::ReferenceWidth, P::MarginBottom},
    {P::MarginTop, "margin-top", N, "0pt", B::ReferenceWidth},
    {P::MarginBottom, "margin-bottom", N, "0pt", B::ReferenceWidth},
    {P::MarginLeft, "margin-left", N, "0pt", B::ReferenceWidth},
    {P::MarginRight, "margin-right", N, "0pt", B::ReferenceWidth},
    {P::PaddingTop, "padding-top", N, "0pt", B::ReferenceWidth},
    {P::PaddingBottom, "padding-bottom", N, "0pt", B::ReferenceWidth},
    {P::PaddingLeft, "padding-left", N, "0pt", B::ReferenceWidth},
    {P::PaddingRight, "padding-right", N, "0pt", B::ReferenceWidth},
    {P::PaddingBefore, "padding-before", N, "0pt", B::ReferenceWidth, P::PaddingTop},
    {P::PaddingAfter, "padding-after", N, "0pt", B::ReferenceWidth, P::PaddingBottom},
    {P::PaddingStart, "padding-start", N, "0pt", B::ReferenceWidth, P::PaddingLeft},
    {P::PaddingEnd, "padding-end", N, "0pt", B::ReferenceWidth, P::PaddingRight},
    {P::BorderTopWidth, "border-top-width", N, "medium", B::None},
    {P::BorderBottomWidth, "border-bottom-width", N, "medium", B::None},
    {P::BorderLeftWidth, "border-left-width", N, "medium", B::None},
    {P::BorderRightWidth, "border-right-width", N, "medium", B::None},
    {P::BorderBeforeWidth, "border-before-width", N, "medium", B::None, P::BorderTopWidth},
    {P::BorderAfterWidth, "border-after-width", N, "medium", B::None, P::BorderBottomWidth},
    {P::BorderStartWidth, "border-start-width", N, "medium", B::None, P::BorderLeftWidth},
    {P::BorderEndWidth, "border-end-width", N, "medium", B::None, P::BorderRightWidth},
    {P::BorderTopStyle, "border-top-style", N, "none", B::None},
    {P::BorderBottomStyle, "border-bottom-style", N, "none", B::None},
    {P::BorderLeftStyle, "border-left-style", N, "none", B::None},
    {P::BorderRightStyle, "border-right-style", N, "none", B::None},
    {P::BorderBeforeStyle, "border-before-style", N, "none", B::None, P::BorderTopStyle},
    {P::BorderAfterStyle, "border-after-style", N, "none", B::None, P::BorderBottomStyle},
    {P::BorderStartStyle, "border-start-style", N, "none", B::None, P::BorderLeftStyle},
    {P::BorderEndStyle, "border-end-style", N, "none", B::None, P::BorderRightStyle},
    {P::BorderTopColor, "border-top-color", N, "currentColor", B::None},
    {P::BorderBottomColor, "border-bottom-color", N, "currentColor", B::None},
    {P::BorderLeftColor, "border-left-color", N, "currentColor", B::None},
    {P::BorderRightColor, "border-right-color", N, "currentColor", B::None},
    {P::BorderBeforeColor, "border-before-color", N, "currentColor", B::None, P::BorderTopColor},
    {P::BorderAfterColor, "border-after-color", N, "currentColor", B::None, P::BorderBottomColor},
    {P::BorderStartColor, "border-start-color", N, "currentColor", B::None, P::BorderLeftColor},
    {P::BorderEndColor, "border-end-color", N, "currentColor", B::None, P::BorderRightColor},
    {P::BaselineShift, "baseline-shift", N, "baseline", B::LineHeight},
    {P::BreakBefore, "break-before", N, "auto", B::None},
    {P::BreakAfter, "break-after", N, "auto", B::None},
    {P::KeepWithNext, "keep-with-next", N, "auto", B::None},
    {P::KeepWithPrevious, "keep-with-previous", N, "auto", B::None},
    {P::KeepTogether, "keep-together", I, "auto", B::None},
    {P::Orphans, "orphans", I, "2", B::None},
    {P::Widows, "widows", I, "2", B::None},
    {P::ProvisionalDistanceBetweenStarts, "provisional-distance-between-starts", I, "24pt", B::ReferenceWidth},
    {P::ProvisionalLabelSeparation, "provisional-label-separation", I, "6pt", B::ReferenceWidth},
    {P::Width, "width", N, "auto", B::ReferenceWidth},
    {P::Height, "height", N, "auto", B::None},
    {P::ContentWidth, "content-width", N, "auto", B::None},
    {P::ContentHeight, "content-height", N, "auto", B::None},
    {P::Float, "float", N, "none", B::None},
    {P::Clear, "clear", N, "none", B::None},
    {P::DisplayAlign, "display-align", I, "auto", B::None},
    {P::ColumnWidth, "column-width", N, "auto", B::ReferenceWidth},
    {P::NumberColumnsSpanned, "number-columns-spanned", N, "1", B::None},
    {P::NumberRowsSpanned, "number-rows-spanned", N, "1", B::None},
    {P::NumberColumnsRepeated, "number-columns-repeated", N, "1", B::None},
    {P::ColumnNumber, "column-number", N, "0", B::None},
    {P::StartsRow, "starts-row", N, "false", B::None},
    {P::EndsRow, "ends-row", N, "false", B::None},
    {P::BorderCollapse, "border-collapse", I, "collapse", B::None},
    {P::LeaderPattern, "leader-pattern", I, "space", B::None},
    {P::RuleThickness, "rule-thickness", I, "1pt", B::None},
    {P::RuleStyle, "rule-style", I, "solid", B::None},
    {P::TextAltitude, "text-altitude", N, "use-font-metrics", B::None},
    {P::CaptionSide, "caption-side", I, "before", B::None},
};
static_assert(std::size(kTable) == kPropertyCount, "one row per PropertyId");

constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kPropertyCount; ++i)
        if (index(kTable[i].id) != i) return false;
    return true;
}
static_assert(inOrder(), "rows follow PropertyId order");

struct NameIndex {
    NameLookup<PropertyId> properties{kPropertyCount};
    NameLookup<ShorthandId> shorthands{kShorthandCount};
    NameIndex()
    {
        for (const PropertyInfo& row : kTable) properties.add(row.name, row.id);
        static constexpr std::pair<std::string_view, ShorthandId> kShorthands[] = {
            {"margin", ShorthandId::Margin},
            {"padding", ShorthandId::Padding},
            {"border", ShorthandId::Border},
            {"border-top", ShorthandId::BorderTop},
            {"border-bottom", ShorthandId::BorderBottom},
            {"border-left", ShorthandId::BorderLeft},
            {"border-right", ShorthandId::BorderRight},
            {"border-width", ShorthandId::BorderWidth},
            {"border-style", ShorthandId::BorderStyle},
            {"border-color", ShorthandId::BorderColor},
            {"font", ShorthandId::Font},
            {"background", ShorthandId::Background},
            {"page-break-before", ShorthandId::PageBreakBefore},
            {"page-break-after", ShorthandId::PageBreakAfter},
            {"page-break-inside", ShorthandId::PageBreakInside},
            {"white-space", ShorthandId::WhiteSpace},
            {"vertical-align", ShorthandId::VerticalAlign},
            {"xml:lang", ShorthandId::XmlLang},
        };
        for (const auto& [name, id] : kShorthands) shorthands.add(name, id);
    }
};

// Immutable after construction; built on first use.
const NameIndex& names()
{
    static const NameIndex index;
    return index;
}

}  // namespace

const PropertyInfo& propertyInfo(PropertyId id) { return kTable[index(id)]; }

PropertyId correspondingAbsolute(PropertyId relative, bool rightToLeft)
{
    PropertyId lrTb = kTable[index(relative)].lrTbCorresponding;
    if (!rightToLeft) return lrTb;
    // In rl-tb the inline-progression direction flips: start <-> right, end <-> left.
    switch (lrTb) {
    case P::PaddingLeft:
        return P::PaddingRight;
    case P::PaddingRight:
        return P::PaddingLeft;
    case P::BorderLeftWidth:
        return P::BorderRightWidth;
    case P::BorderRightWidth:
        return P::BorderLeftWidth;
    case P::BorderLeftStyle:
        return P::BorderRightStyle;
    case P::BorderRightStyle:
        return P::BorderLeftStyle;
    case P::BorderLeftColor:
        return P::BorderRightColor;
    case P::BorderRightColor:
        return P::BorderLeftColor;
    default:
        return lrTb;
    }
}

std::optional<PropertyId> propertyByName(std::string_view name)
{
    std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        std::string_view component = name.substr(dot + 1);
        // A <space> or <keep> is represented by its optimum or its within-* strength.
        if (component != "optimum" && component != "within-page" && component != "within-line" &&
            component != "within-column")
            return std::nullopt;
        name = name.substr(0, dot);
    }
    const PropertyId* found = names().properties.find(name);
    if (!found) return std::nullopt;
    return *found;
}

std::optional<ShorthandId> shorthandByName(std::string_view name)
{
    const ShorthandId* found = names().shorthands.find(name);
    if (!found) return std::nullopt;
    return *found;
}

}  // namespace HTML
