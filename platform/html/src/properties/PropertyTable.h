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
    SpaceBeforePrecedence,
    SpaceBeforeConditionality,
    SpaceAfterPrecedence,
    SpaceAfterConditionality,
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
    TableLayout,
    LeaderPattern,
    LeaderLength,
    RuleThickness,
    RuleStyle,
    TextAltitude,
    CaptionSide,
    PageWidth,
    Count
};

constexpr std::size_t kPropertyCount = static_cast<std::size_t>(PropertyId::Count);
constexpr std::size_t index(PropertyId id) { return static_cast<std::size_t>(id); }

// What a percentage of the property refers to (XSL 1.1 7.x "Percentages").
// ReferenceShare: of the reference width too, but kept as the percentage, so that the width
// stays relative in CSS.
enum class PercentBase : std::uint8_t { None, ParentFontSize, OwnFontSize, ReferenceWidth, ReferenceShare, LineHeight };

// What a property's computed value may be (the "Value" of each property in XSL 1.1
// chapter 7); a specified value of another kind is ignored, so that the inherited or
// initial value stays.
enum class ValueType : std::uint8_t {
    Any,             // as written: keywords, and values only the renderer interprets
    Text,            // the text itself (a font-family list)
    FontSize,        // a positive length; the keywords of the CSS scale
    Weight,          // 100 to 900 in hundreds; normal, bold, bolder, lighter
    LineHeight,      // normal, a number (inherited as a number) or a length
    Color,           // a color, transparent or currentColor
    NormalOrLength,  // normal or a length
    Length,          // a length; a bare 0 too
    Margin,          // a length; auto as 0
    BorderWidth,     // a length (negative as 0); thin, medium, thick
    Integer,         // an integer >= 0, rounded down
    Precedence,      // an integer or force (the precedence of a space, 4.3)
};

struct PropertyInfo {
    PropertyId id;
    std::string_view name;  // a component's is "property.component"
    bool inherited;
    std::string_view initial;  // in the property expression language
    PercentBase percentBase;
    ValueType type;
    // For a relative property (start, end, before, after): its corresponding absolute
    // property in lr-tb and in rl-tb (5.3; in rl-tb start is right and end is left);
    // PropertyId::Count for the others.
    PropertyId lrTbCorresponding = PropertyId::Count;
    PropertyId rlTbCorresponding = PropertyId::Count;
    // Whether its computed value is always its corresponding property's (the padding and
    // borders of the relative sides). space-before and space-after keep their own: the
    // margins feed them, not the other way round.
    bool mirrorsCorresponding = false;
};

// The absolute property a relative one corresponds to under the writing mode (5.3.1).
PropertyId correspondingAbsolute(PropertyId relative, bool rightToLeft);

const PropertyInfo& propertyInfo(PropertyId id);

// The property named by an attribute, if it is one we resolve. A component with a row of
// its own ("space-before.precedence") maps to it; one that represents its compound
// ("space-before.optimum", "keep-together.within-page") to the compound; the others
// (".minimum") to nothing.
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
