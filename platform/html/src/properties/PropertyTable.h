#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace HTML {

// The XSL 1.1 properties the renderer resolves (chapter 7). One row each in PropertyTable.cpp.
enum class PropertyId : std::uint8_t {
    FontFamily,
    FontSize,
    FontWeight,
    FontStyle,
    FontVariant,
    Color,
    BackgroundColor,
    LineHeight,
    TextAlign,
    TextAlignLast,
    TextIndent,
    LetterSpacing,
    WordSpacing,
    TextTransform,
    TextDecoration,
    Visibility,
    WhiteSpaceCollapse,
    LinefeedTreatment,
    WhiteSpaceTreatment,
    WrapOption,
    WritingMode,
    Direction,
    Language,
    Country,
    Hyphenate,
    StartIndent,
    EndIndent,
    SpaceBefore,
    SpaceAfter,
    MarginTop,
    MarginBottom,
    MarginLeft,
    MarginRight,
    PaddingTop,
    PaddingBottom,
    PaddingLeft,
    PaddingRight,
    PaddingBefore,
    PaddingAfter,
    PaddingStart,
    PaddingEnd,
    BorderTopWidth,
    BorderBottomWidth,
    BorderLeftWidth,
    BorderRightWidth,
    BorderBeforeWidth,
    BorderAfterWidth,
    BorderStartWidth,
    BorderEndWidth,
    BorderTopStyle,
    BorderBottomStyle,
    BorderLeftStyle,
    BorderRightStyle,
    BorderBeforeStyle,
    BorderAfterStyle,
    BorderStartStyle,
    BorderEndStyle,
    BorderTopColor,
    BorderBottomColor,
    BorderLeftColor,
    BorderRightColor,
    BorderBeforeColor,
    BorderAfterColor,
    BorderStartColor,
    BorderEndColor,
    BaselineShift,
    BreakBefore,
    BreakAfter,
    KeepWithNext,
    KeepWithPrevious,
    KeepTogether,
    Orphans,
    Widows,
    ProvisionalDistanceBetweenStarts,
    ProvisionalLabelSeparation,
    Width,
    Height,
    ContentWidth,
    ContentHeight,
    Float,
    Clear,
    DisplayAlign,
    ColumnWidth,
    NumberColumnsSpanned,
    NumberRowsSpanned,
    NumberColumnsRepeated,
    ColumnNumber,
    StartsRow,
    EndsRow,
    BorderCollapse,
    LeaderPattern,
    RuleThickness,
    RuleStyle,
    TextAltitude,
    CaptionSide,
    Count
};

constexpr std::size_t kPropertyCount = static_cast<std::size_t>(PropertyId::Count);
constexpr std::size_t index(PropertyId id) { return static_cast<std::size_t>(id); }

// What a percentage of the property refers to (XSL 1.1 7.x "Percentages").
enum class PercentBase : std::uint8_t { None, ParentFontSize, OwnFontSize, ReferenceWidth, LineHeight };

struct PropertyInfo {
    PropertyId id;
    std::string_view name;
    bool inherited;
    std::string_view initial;  // in the property expression language
    PercentBase percentBase;
    // For a relative property (start, end, before, after): its corresponding absolute
    // property in lr-tb (XSL 1.1 5.3); PropertyId::Count for the others.
    PropertyId lrTbCorresponding = PropertyId::Count;
};

// The absolute property a relative one corresponds to under the writing mode (5.3.1):
// in rl-tb start is right and end is left.
PropertyId correspondingAbsolute(PropertyId relative, bool rightToLeft);

const PropertyInfo& propertyInfo(PropertyId id);

// The property named by an attribute, if it is one we resolve. Compound components such
// as "space-before.optimum" map to their property; the others (".minimum") to nothing.
std::optional<PropertyId> propertyByName(std::string_view name);

// The shorthands of XSL 1.1 7.31 that the renderer expands.
enum class ShorthandId : std::uint8_t {
    Margin,
    Padding,
    Border,
    BorderTop,
    BorderBottom,
    BorderLeft,
    BorderRight,
    BorderWidth,
    BorderStyle,
    BorderColor,
    Font,
    Background,
    PageBreakBefore,
    PageBreakAfter,
    PageBreakInside,
    WhiteSpace,
    VerticalAlign,
    XmlLang,
    Count
};
constexpr std::size_t kShorthandCount = static_cast<std::size_t>(ShorthandId::Count);
std::optional<ShorthandId> shorthandByName(std::string_view name);

}  // namespace HTML
