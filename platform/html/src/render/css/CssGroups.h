#pragma once

#include "render/CssMapping.h"

#include <cmath>
#include <string>
#include <string_view>

// The CSS mapping by property group. Each group reads the element's resolved values and what
// it is measured against, and appends its own declarations; appendDeclarations runs them in
// a fixed order, so that equal sets of values give equal text.
namespace HTML::Css {

// What every group reads: the element's values, its XHTML parent's, and its box's context.
struct Input {
    const ComputedValues& own;
    const ComputedValues& parent;
    const CssBase& base;
    CssRole role;
    double size;  // the element's font size, points
};

inline const PropertyValue& get(const ComputedValues& v, PropertyId id) { return v[index(id)]; }
inline double fontSizeOf(const ComputedValues& v) { return get(v, PropertyId::FontSize).number; }
inline bool same(double a, double b) { return std::fabs(a - b) < 1e-6; }
// Whether the element's inline progression runs right to left (rl-tb, or direction="rtl").
bool rightToLeft(const ComputedValues& v);

void declare(std::string& out, std::string_view name, std::string_view value);
// "name:Nem;", nothing for a zero length.
void declareLength(std::string& out, std::string_view name, double points, double fontSize);
// The box's width as a percentage of the reference area's, or -1 when it has none.
double widthShare(const ComputedValues& own, const CssBase& base);

// font-size, font-family, weight, style, variant, color, line-height: inherited, written
// where they differ from the parent's.
void appendFontCss(std::string& out, const Input& in);
// Alignment, indent, spacing, transform, white space, hyphenation, visibility, direction.
void appendInheritedTextCss(std::string& out, const Input& in);
// text-decoration, which is not inherited.
void appendDecorationCss(std::string& out, const Input& in);
// A box that holds a URL may break inside a word: the token may be longer than a line.
void appendWordBreakCss(std::string& out, const Input& in);
// An inline's baseline-shift.
void appendBaselineCss(std::string& out, const Input& in);
// orphans and widows: inherited.
void appendInheritedBreakCss(std::string& out, const Input& in);
// Forced page breaks and keeps of a block.
void appendBreakCss(std::string& out, const Input& in);
// background-color.
void appendBackgroundCss(std::string& out, const Input& in);
// Floats (side floats and list labels), a list item's clear, a container's width.
void appendPlacementCss(std::string& out, const Input& in);
// A block box's margins (from the indents and spaces), then padding and borders.
void appendMarginCss(std::string& out, const Input& in);
void appendPaddingAndBorderCss(std::string& out, const Input& in);
// A table's collapse, layout and width; a caption's side; a cell's display-align.
void appendTableCss(std::string& out, const Input& in);
void appendCaptionCss(std::string& out, const Input& in);
void appendCellCss(std::string& out, const Input& in);

}  // namespace HTML::Css
