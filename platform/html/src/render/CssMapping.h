#pragma once

#include "properties/PropertyResolver.h"

#include <string>

namespace HTML {

enum class CssRole : std::uint8_t {
    Body,
    Block,
    Inline,
    TablePart,  // table-header/-footer/-body/-row: inherited properties and background only
    Caption,    // table-caption as caption: like TablePart, and its side
    Flow,       // a flow unlike the body's: the same, its indents left to its children
    Cell,       // padding, borders, background, display-align; no margins
    ListItem,   // a block that clears the floated label before it
    ListLabel,  // floated beside its body, as wide as the label box (7.30.12)
    Container,  // block-container: its width as a max-width (6.5.3)
    Table,      // a block whose width becomes a % of the body (6.7.3)
    FloatStart,
    FloatEnd,
};

// What the element's CSS is measured against: the computed values of the XHTML parent
// (inherited CSS properties are written only where they change) and the indents of the
// parent box's content edge. Indents are the screen's: from the indent the flow's body
// text shares, which becomes the column's edge.
struct CssBase {
    const ComputedValues* values = nullptr;
    const ComputedValues* initial = nullptr;
    double startIndent = 0;  // points from the reference area's start edge
    double endIndent = 0;
    // The element's own indents, measured as startIndent and endIndent are.
    double ownStartIndent = 0, ownEndIndent = 0;
    double referenceWidth = 0;
    double labelWidth = 0;  // ListLabel: points
    // ListLabel: a label column too wide for a phone; the label stands above its body.
    bool stackedLabel = false;
    // ListLabel written as a dt: it clears the labels before it, as its item's box did.
    bool termLabel = false;
    // A block written as a span (inside a dt, which takes inline content only).
    bool blockAsSpan = false;
    // The largest start margin (points) the box may have, or -1: the body of a stacked label.
    double startMarginCap = -1;
    // Table: table-layout="fixed", so that long words break inside their columns.
    bool fixedLayout = false;
    // 4.3.1: a conditional space-before at the start of a reference area (the file, a
    // cell, a note) or of a page is discarded.
    bool discardSpaceBefore = false;
    // The space-before as resolved against the preceding space-after (points), or -1.
    double spaceBefore = -1;
    // Short enough for keep-together to become page-break-inside:avoid.
    bool shortBox = true;
    // A forced page break that an empty block before this one stood for.
    bool breakBefore = false;
    // A link out of the book, or a box whose own text holds a URL: a token that may be
    // too long for a line, so it may break inside.
    bool url = false;
};

// Appends the element's declarations ("name:value;...", sorted by a fixed order) as
// conservative CSS 2.1 for a reflowable book: font sizes as ratios of the parent's,
// other lengths in em of the element's own size, start-indent as a margin relative to
// the parent box (7.11.7-8).
void appendDeclarations(std::string& out, const ComputedValues& own, const CssBase& base, CssRole role);

// Whether a list's label column (provisional-distance-between-starts) is too wide to stand
// beside its bodies on a phone: print's 2in term columns would leave a few words a line.
bool stacksLabels(const ComputedValues& values);

// Whether a block's linefeeds reach the XHTML as characters: a listing, whose content goes
// into a box with listingDeclarations() and whose lines each become an element with
// listingLineDeclarations(), hanging under its start when it wraps.
bool keepsLinefeedsAsText(const ComputedValues& values);
std::string_view listingDeclarations();
std::string_view listingLineDeclarations();
// The generic family (serif, sans-serif, monospace) an FO font-family list maps to.
std::string_view genericFamily(std::string_view families);

// Helpers shared with the emitters.
void appendEm(std::string& out, double points, double fontSize);
void appendColor(std::string& out, std::uint32_t rgb);
// v as an int in [lo, hi], NaN as lo: a cast of a double outside int's range is undefined.
int clampedInt(double v, int lo, int hi);

}  // namespace HTML
