/*
 * Holds the constant table of formatting properties, one row per PropertyId, and the lookups that
 * turn attribute names into ids and ids into rows. A caller gets an id from propertyByName or
 * shorthandByName, then reads the row with propertyInfo or asks correspondingAbsolute for the
 * physical side a relative property stands for. Access by id is plain array indexing, so it
 * depends on the rows following the enum, which compile-time assertions enforce. The name lookups
 * share one index, filled from the same table at the first query and not changed afterwards.
 */
#include "properties/PropertyTable.h"

#include "properties/NameLookup.h"

#include <array>
#include <string>

namespace HTML {

namespace {

using P = PropertyId;
using B = PercentBase;
using T = ValueType;
constexpr bool I = true;   // inherited
constexpr bool N = false;  // not inherited
constexpr bool M = true;   // mirrors its corresponding property
constexpr bool O = false;  // has a value of its own

// Order must follow PropertyId. Initial values from XSL 1.1 chapter 7.
constexpr PropertyInfo kTable[] = {
    {P::FontFamily, "font-family", I, "serif", B::None, T::Text},
    {P::FontSize, "font-size", I, "12pt", B::ParentFontSize, T::FontSize},
    {P::FontWeight, "font-weight", I, "normal", B::None, T::Weight},
    {P::FontStyle, "font-style", I, "normal", B::None, T::Any},
    {P::FontVariant, "font-variant", I, "normal", B::None, T::Any},
    {P::Color, "color", I, "black", B::None, T::Color},
    {P::BackgroundColor, "background-color", N, "transparent", B::None, T::Color},
    {P::LineHeight, "line-height", I, "normal", B::OwnFontSize, T::LineHeight},
    {P::TextAlign, "text-align", I, "start", B::None, T::Any},
    {P::TextAlignLast, "text-align-last", I, "relative", B::None, T::Any},
    {P::TextIndent, "text-indent", I, "0pt", B::ReferenceWidth, T::Length},
    {P::LetterSpacing, "letter-spacing", I, "normal", B::None, T::NormalOrLength},
    {P::WordSpacing, "word-spacing", I, "normal", B::None, T::NormalOrLength},
    {P::TextTransform, "text-transform", I, "none", B::None, T::Any},
    {P::TextDecoration, "text-decoration", N, "none", B::None, T::Any},
    {P::Visibility, "visibility", I, "visible", B::None, T::Any},
    {P::WhiteSpaceCollapse, "white-space-collapse", I, "true", B::None, T::Any},
    {P::LinefeedTreatment, "linefeed-treatment", I, "treat-as-space", B::None, T::Any},
    {P::WhiteSpaceTreatment, "white-space-treatment", I, "ignore-if-surrounding-linefeed", B::None, T::Any},
    {P::WrapOption, "wrap-option", I, "wrap", B::None, T::Any},
    {P::WritingMode, "writing-mode", I, "lr-tb", B::None, T::Any},
    {P::Direction, "direction", I, "ltr", B::None, T::Any},
    {P::Language, "language", I, "none", B::None, T::Any},
    {P::Country, "country", I, "none", B::None, T::Any},
    {P::Hyphenate, "hyphenate", I, "false", B::None, T::Any},
    {P::StartIndent, "start-indent", I, "0pt", B::ReferenceWidth, T::Any},
    {P::EndIndent, "end-indent", I, "0pt", B::ReferenceWidth, T::Any},
    {P::SpaceBefore, "space-before", N, "0pt", B::ReferenceWidth, T::Length, P::MarginTop, P::MarginTop, O},
    {P::SpaceAfter, "space-after", N, "0pt", B::ReferenceWidth, T::Length, P::MarginBottom, P::MarginBottom, O},
    {P::SpaceBeforePrecedence, "space-before.precedence", N, "0", B::None, T::Precedence},
    {P::SpaceBeforeConditionality, "space-before.conditionality", N, "discard", B::None, T::Any},
    {P::SpaceAfterPrecedence, "space-after.precedence", N, "0", B::None, T::Precedence},
    {P::SpaceAfterConditionality, "space-after.conditionality", N, "discard", B::None, T::Any},
    {P::MarginTop, "margin-top", N, "0pt", B::ReferenceWidth, T::Margin},
    {P::MarginBottom, "margin-bottom", N, "0pt", B::ReferenceWidth, T::Margin},
    {P::MarginLeft, "margin-left", N, "0pt", B::ReferenceWidth, T::Margin},
    {P::MarginRight, "margin-right", N, "0pt", B::ReferenceWidth, T::Margin},
    {P::PaddingTop, "padding-top", N, "0pt", B::ReferenceWidth, T::Length},
    {P::PaddingBottom, "padding-bottom", N, "0pt", B::ReferenceWidth, T::Length},
    {P::PaddingLeft, "padding-left", N, "0pt", B::ReferenceWidth, T::Length},
    {P::PaddingRight, "padding-right", N, "0pt", B::ReferenceWidth, T::Length},
    {P::PaddingBefore, "padding-before", N, "0pt", B::ReferenceWidth, T::Length, P::PaddingTop, P::PaddingTop, M},
    {P::PaddingAfter, "padding-after", N, "0pt", B::ReferenceWidth, T::Length, P::PaddingBottom, P::PaddingBottom, M},
    {P::PaddingStart, "padding-start", N, "0pt", B::ReferenceWidth, T::Length, P::PaddingLeft, P::PaddingRight, M},
    {P::PaddingEnd, "padding-end", N, "0pt", B::ReferenceWidth, T::Length, P::PaddingRight, P::PaddingLeft, M},
    {P::BorderTopWidth, "border-top-width", N, "medium", B::None, T::BorderWidth},
    {P::BorderBottomWidth, "border-bottom-width", N, "medium", B::None, T::BorderWidth},
    {P::BorderLeftWidth, "border-left-width", N, "medium", B::None, T::BorderWidth},
    {P::BorderRightWidth, "border-right-width", N, "medium", B::None, T::BorderWidth},
    {P::BorderBeforeWidth, "border-before-width", N, "medium", B::None, T::BorderWidth, P::BorderTopWidth,
     P::BorderTopWidth, M},
    {P::BorderAfterWidth, "border-after-width", N, "medium", B::None, T::BorderWidth, P::BorderBottomWidth,
     P::BorderBottomWidth, M},
    {P::BorderStartWidth, "border-start-width", N, "medium", B::None, T::BorderWidth, P::BorderLeftWidth,
     P::BorderRightWidth, M},
    {P::BorderEndWidth, "border-end-width", N, "medium", B::None, T::BorderWidth, P::BorderRightWidth,
     P::BorderLeftWidth, M},
    {P::BorderTopStyle, "border-top-style", N, "none", B::None, T::Any},
    {P::BorderBottomStyle, "border-bottom-style", N, "none", B::None, T::Any},
    {P::BorderLeftStyle, "border-left-style", N, "none", B::None, T::Any},
    {P::BorderRightStyle, "border-right-style", N, "none", B::None, T::Any},
    {P::BorderBeforeStyle, "border-before-style", N, "none", B::None, T::Any, P::BorderTopStyle, P::BorderTopStyle, M},
    {P::BorderAfterStyle, "border-after-style", N, "none", B::None, T::Any, P::BorderBottomStyle, P::BorderBottomStyle,
     M},
    {P::BorderStartStyle, "border-start-style", N, "none", B::None, T::Any, P::BorderLeftStyle, P::BorderRightStyle, M},
    {P::BorderEndStyle, "border-end-style", N, "none", B::None, T::Any, P::BorderRightStyle, P::BorderLeftStyle, M},
    {P::BorderTopColor, "border-top-color", N, "currentColor", B::None, T::Color},
    {P::BorderBottomColor, "border-bottom-color", N, "currentColor", B::None, T::Color},
    {P::BorderLeftColor, "border-left-color", N, "currentColor", B::None, T::Color},
    {P::BorderRightColor, "border-right-color", N, "currentColor", B::None, T::Color},
    {P::BorderBeforeColor, "border-before-color", N, "currentColor", B::None, T::Color, P::BorderTopColor,
     P::BorderTopColor, M},
    {P::BorderAfterColor, "border-after-color", N, "currentColor", B::None, T::Color, P::BorderBottomColor,
     P::BorderBottomColor, M},
    {P::BorderStartColor, "border-start-color", N, "currentColor", B::None, T::Color, P::BorderLeftColor,
     P::BorderRightColor, M},
    {P::BorderEndColor, "border-end-color", N, "currentColor", B::None, T::Color, P::BorderRightColor,
     P::BorderLeftColor, M},
    {P::BaselineShift, "baseline-shift", N, "baseline", B::LineHeight, T::Any},
    {P::BreakBefore, "break-before", N, "auto", B::None, T::Any},
    {P::BreakAfter, "break-after", N, "auto", B::None, T::Any},
    {P::KeepWithNext, "keep-with-next", N, "auto", B::None, T::Any},
    {P::KeepWithPrevious, "keep-with-previous", N, "auto", B::None, T::Any},
    {P::KeepTogether, "keep-together", I, "auto", B::None, T::Any},
    {P::Orphans, "orphans", I, "2", B::None, T::Integer},
    {P::Widows, "widows", I, "2", B::None, T::Integer},
    {P::ProvisionalDistanceBetweenStarts, "provisional-distance-between-starts", I, "24pt", B::ReferenceWidth,
     T::Length},
    {P::ProvisionalLabelSeparation, "provisional-label-separation", I, "6pt", B::ReferenceWidth, T::Length},
    {P::Width, "width", N, "auto", B::ReferenceShare, T::Any},
    {P::Height, "height", N, "auto", B::None, T::Any},
    {P::ContentWidth, "content-width", N, "auto", B::None, T::Any},
    {P::ContentHeight, "content-height", N, "auto", B::None, T::Any},
    {P::Float, "float", N, "none", B::None, T::Any},
    {P::Clear, "clear", N, "none", B::None, T::Any},
    {P::DisplayAlign, "display-align", I, "auto", B::None, T::Any},
    {P::ColumnWidth, "column-width", N, "auto", B::ReferenceShare, T::Any},
    {P::NumberColumnsSpanned, "number-columns-spanned", N, "1", B::None, T::Integer},
    {P::NumberRowsSpanned, "number-rows-spanned", N, "1", B::None, T::Integer},
    {P::NumberColumnsRepeated, "number-columns-repeated", N, "1", B::None, T::Integer},
    {P::ColumnNumber, "column-number", N, "0", B::None, T::Integer},
    {P::StartsRow, "starts-row", N, "false", B::None, T::Any},
    {P::EndsRow, "ends-row", N, "false", B::None, T::Any},
    {P::BorderCollapse, "border-collapse", I, "collapse", B::None, T::Any},
    {P::TableLayout, "table-layout", N, "auto", B::None, T::Any},
    {P::LeaderPattern, "leader-pattern", I, "space", B::None, T::Any},
    {P::LeaderLength, "leader-length", I, "12pt", B::ReferenceWidth, T::Length},
    {P::RuleThickness, "rule-thickness", I, "1pt", B::None, T::Length},
    {P::RuleStyle, "rule-style", I, "solid", B::None, T::Any},
    {P::TextAltitude, "text-altitude", N, "use-font-metrics", B::None, T::Any},
    {P::CaptionSide, "caption-side", I, "before", B::None, T::Any},
    {P::PageWidth, "page-width", N, "auto", B::None, T::Any},
};
// The array takes its size from the rows written, so a row left out or added shows up only here.
// The size check also covers what inOrder can't: its loop stops at kPropertyCount and would never
// look at a surplus row at the end.
static_assert(std::size(kTable) == kPropertyCount, "one row per PropertyId");

// Proves at compile time that the row at position i describes the property numbered i, which lets
// propertyInfo index without searching. If the rows for font-family (0) and font-size (1) were
// swapped, i = 0 would find index 1 and the build would stop.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kPropertyCount; ++i)
        if (index(kTable[i].id) != i) return false;
    return true;
}
static_assert(inOrder(), "rows follow PropertyId order");

// Checks the last three columns of each row, which are easy to get wrong by hand because most rows
// leave them to their defaults. A plain row such as color passes with Count in both directions and
// no mirroring.
constexpr bool correspondencesComplete()
{
    for (const PropertyInfo& row : kTable) {
        // Compares two yes/no answers, so both directions must be given or both left out.
        // padding-start with left and right gives false != false and passes; a row with only the
        // lr-tb side gives false != true and fails.
        if ((row.lrTbCorresponding == P::Count) != (row.rlTbCorresponding == P::Count)) return false;
        // A mirroring row needs a property to copy from. This test also has to come before the
        // next one, which uses the ids as indexes: Count would point one past the last row.
        // Looking at the lr-tb side is enough, since the previous test made both sides agree.
        if (row.mirrorsCorresponding && row.lrTbCorresponding == P::Count) return false;
        // Where an element gives neither, the resolver leaves both as they start.
        if (row.mirrorsCorresponding && (row.initial != kTable[index(row.lrTbCorresponding)].initial ||
                                         row.initial != kTable[index(row.rlTbCorresponding)].initial))
            return false;
    }
    return true;
}
// The initial values are compared as text, not as computed values: padding-start and padding-left
// both say "0pt" and pass, while "0pt" against "0" would stop the build. Change the initial value
// of a mirrored side and its absolute sides together.
static_assert(correspondencesComplete(),
              "a relative property corresponds to an absolute one in both directions, and one that mirrors it "
              "starts from the same initial value");

// Keeps properties and shorthands in separate lookups, so each query function answers only for its
// own kind. No shorthand listed below shares its name with a table row, so a name is found in at
// most one of them.
struct NameIndex {
    NameLookup<PropertyId> properties{kPropertyCount};
    NameLookup<ShorthandId> shorthands{kShorthandCount};
    NameIndex()
    {
        // Names come straight from the table, so a new row can be found by name without a second
        // list. Rows with a dotted name, such as space-after.conditionality, are entered whole,
        // dot included.
        for (const PropertyInfo& row : kTable) properties.add(row.name, row.id);
        // Unlike the properties, this list is kept by hand and no assertion compares it with
        // ShorthandId: a new id is found by name only once it has an entry here.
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
    // A function-local static is initialized once, at the first call, and other threads arriving
    // meanwhile wait for it. It also makes the index usable from code that runs during the static
    // initialization of other sources.
    static const NameIndex index;
    return index;
}

}  // namespace

// The id must be a real property: Count would index one past the last row. The reference points
// into static storage, so a caller may keep it.
const PropertyInfo& propertyInfo(PropertyId id) { return kTable[index(id)]; }

// padding-start gives padding-left, or padding-right when rightToLeft is set; padding-before gives
// padding-top either way. A property with no counterpart gives Count, which must be ruled out
// before the result is used as an index or passed to propertyInfo.
PropertyId correspondingAbsolute(PropertyId relative, bool rightToLeft)
{
    const PropertyInfo& info = kTable[index(relative)];
    return rightToLeft ? info.rlTbCorresponding : info.lrTbCorresponding;
}

// Tries the full name, then the part before the dot if the component stands for its compound. The
// component itself is not reported: keep-together.within-page and keep-together.within-column both
// give KeepTogether, so a caller that needs the difference must look at the name.
std::optional<PropertyId> propertyByName(std::string_view name)
{
    // A whole name first (a property, or a component with a row of its own such as
    // space-before.precedence): every attribute of every element comes here.
    if (const PropertyId* found = names().properties.find(name)) return *found;
    // The first dot splits the name, so with two dots the component still contains one and matches
    // none of the accepted words.
    std::size_t dot = name.find('.');
    // Unknown names and shorthands such as margin end here. Without this return, npos + 1 would
    // wrap to 0 and the whole name would be taken for the component.
    if (dot == std::string_view::npos) return std::nullopt;
    // For space-before.optimum the dot is at 12 and the component starts at 13. A name that ends
    // in its dot gives an empty component, which substr allows and the test below turns down.
    std::string_view component = name.substr(dot + 1);
    // A <space> or <keep> is represented by its optimum or its within-* strength.
    if (component != "optimum" && component != "within-page" && component != "within-line" &&
        component != "within-column")
        return std::nullopt;
    // An accepted component doesn't make the name known: the part before the dot must still be a
    // row's name, otherwise the result is empty.
    const PropertyId* found = names().properties.find(name.substr(0, dot));
    if (!found) return std::nullopt;
    return *found;
}

// Matches whole names only, with no splitting at a dot. A longhand such as border-top-width gives
// nothing here, although border-top and border-width are both shorthands.
std::optional<ShorthandId> shorthandByName(std::string_view name)
{
    const ShorthandId* found = names().shorthands.find(name);
    if (!found) return std::nullopt;
    return *found;
}

}  // namespace HTML
