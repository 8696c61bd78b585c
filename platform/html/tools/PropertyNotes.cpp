/*
 * Holds two constant tables, one that says how FO properties reach the XHTML and one with sample
 * values for shorthands, and two functions that give read-only access to them. A property's row
 * pairs its text with a sample value and the markup in which that value makes a difference; a
 * reader of the table puts the attribute in place of the '@', renders, then renders again without
 * it and compares. Macros build the repeated markup out of string literals during compilation and
 * are undefined again after the table.
 */
#include "Notes.h"

namespace docgen {

namespace {

// Flow content around the property; '@' is where name="sample" goes. An empty context is
// the default one, a block after a block.
#define INLINE "<fo:block>Text <fo:inline @>inline</fo:inline></fo:block>"
// `cells` is placed between two string literals, so it has to be made of literals too, and the
// compiler joins them all into one. Several cells are written side by side without commas, because
// a comma would start a second macro argument. An entry that needs attributes on the table,
// columns of its own or more than one row writes out the table and uses only `CELL`.
#define ROW(cells) "<fo:table><fo:table-body><fo:table-row>" cells "</fo:table-row></fo:table-body></fo:table>"
// Pass "@" as `attributes` for the cell under test and "" for its neighbours. The empty form
// leaves `<fo:table-cell >`, which is still well-formed, since XML allows white space before the
// closing bracket; the same holds for an '@' that is replaced by nothing. Only one cell in a
// context may carry the '@', or the property would be set in two places and the comparison would
// no longer show the effect on one.
#define CELL(attributes, text) "<fo:table-cell " attributes "><fo:block>" text "</fo:block></fo:table-cell>"
// The attributes go on the list, while the label and the body take their indents from
// `label-end()` and `body-start()`. These functions are how the two provisional properties have an
// effect, so the sample must keep both calls. For the sample value of 48pt, a list without an
// indent starts its body at 48pt; at a separation of 12pt the label would end at 36pt. The quotes
// are escaped because these are ordinary literals, not raw ones as in ObjectNotes.cpp.
#define LIST(attributes)                                                                                               \
  "<fo:list-block " attributes "><fo:list-item><fo:list-item-label end-indent=\"label-end()\">"                        \
  "<fo:block>1.</fo:block></fo:list-item-label><fo:list-item-body start-indent=\"body-start()\">"                      \
  "<fo:block>One</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"
// The converter hands the renderer each image it could load as data.
#define GRAPHIC "<fo:block><fo:external-graphic src=\"data:image/png;base64,iVBORw0KGgo=\" @/></fo:block>"
// The letters on both sides make a leader that turns into a mere space visible as a gap between A
// and B. The argument may hold fixed attributes ahead of the '@': length, thickness and style
// matter only for a rule, so their entries set `leader-pattern` to `rule` in both renderings, and
// only the property under test differs between them.
#define LEADER(attributes) "<fo:block>A<fo:leader " attributes "/>B</fo:block>"
// The '@' is on the outer object, which holds both the caption and the table, and not on the
// caption. Without the attribute the caption keeps its initial side, before the table, so the
// sample value `after` makes a visible change. `CELL` is expanded where this macro is used, not
// where it is defined, so `CELL` must stay defined until the end of the table below.
#define CAPTIONED                                                                                                      \
  "<fo:table-and-caption @><fo:table-caption><fo:block>Caption</fo:block></fo:table-caption>"                          \
  "<fo:table><fo:table-body><fo:table-row>" CELL("", "1") "</fo:table-row></fo:table-body></fo:table>"                 \
                                                          "</fo:table-and-caption>"

// No single property decides the result, so the entries that use it fix one of the others in their
// context: `white-space-collapse` is tried with line feeds preserved, and `linefeed-treatment`
// with collapsing turned off. Either way both conditions are met only in the rendering that has
// the attribute. The hanging lines work by opposite amounts: with a padding of 2em and a
// `text-indent` of -2em, for instance, the first line starts at 0 and the lines it wraps into
// start at 2em.
constexpr std::string_view kWhiteSpace =
    "With linefeed-treatment, white-space-treatment and wrap-option, `white-space`: `pre-wrap` where spaces or "
    "line feeds are kept (even a no-wrap listing wraps: readers clip long lines), else `nowrap` or `normal`. Where "
    "line feeds are kept as characters, each line of the block is an inline-block that hangs under its start when "
    "it wraps (a negative `text-indent`, in a box whose `padding-left` gives the room).";

// A sample is placed between double quotes, so it must not contain one. A context supplies what
// the property depends on: border widths and colors need a style, since the initial style is
// `none`, and `country` needs a language. For `space-before.precedence`, 12pt at precedence 1
// meets 6pt at the sample's 2, so 6pt stays; without the attribute the precedence is 0 and 12pt
// stays. An empty sample marks a row with nothing to render, and its context is then empty too.
// Any '@' in a context is replaced, so it cannot be used as text.
constexpr PropertyNote kNotes[] = {
    {"font-family",
     "`font-family`: the generic family (serif, sans-serif, monospace) the list names.",
     "Courier, monospace",
     {}},
    {"font-size", "`font-size` as a ratio of the parent's (em).", "18pt", {}},
    {"font-weight", "`font-weight`: `bold`, `normal` or 100 to 900.", "bold", {}},
    {"font-style", "`font-style`; backslant as oblique.", "italic", {}},
    {"font-variant", "`font-variant`.", "small-caps", {}},
    {"color", "`color` as #rrggbb.", "rgb(51,102,153)", {}},
    {"background-color", "`background-color` as #rrggbb.", "#eeeeee", {}},
    {"line-height", "`line-height` as a ratio of the font size.", "18pt", {}},
    {"text-align", "`text-align`; start, end, inside and outside by the writing direction.", "center", {}},
    {"text-align-last", "Ignored: a reflowed paragraph's last line is wherever the screen puts it.", {}, {}},
    {"text-indent", "`text-indent` in em.", "12pt", {}},
    {"letter-spacing", "`letter-spacing` in em.", "1pt", {}},
    {"word-spacing", "`word-spacing` in em.", "2pt", {}},
    {"text-transform", "`text-transform`.", "uppercase", {}},
    {"text-decoration", "`text-decoration`: underline, overline or line-through.", "underline", {}},
    {"visibility", "`visibility`.", "hidden", {}},
    {"white-space-collapse", kWhiteSpace, "false",
     "<fo:block>Before</fo:block><fo:block linefeed-treatment=\"preserve\" @>Text</fo:block>"},
    {"linefeed-treatment", "`preserve`, with white-space-collapse=\"false\": `white-space: pre-wrap`.", "preserve",
     "<fo:block>Before</fo:block><fo:block white-space-collapse=\"false\" @>Text</fo:block>"},
    {"white-space-treatment", "`preserve`, with white-space-collapse=\"false\": `white-space: pre-wrap`.", "preserve",
     "<fo:block>Before</fo:block><fo:block white-space-collapse=\"false\" @>Text</fo:block>"},
    {"wrap-option", "`no-wrap`: `white-space: nowrap` (but `pre-wrap` where white space is kept).", "no-wrap", {}},
    {"writing-mode",
     "`direction: rtl` for rl-tb; the start and end sides of indents, padding and borders follow it.",
     "rl-tb",
     {}},
    {"direction", "`direction`; on `fo:bidi-override`, the `dir` of its `bdo`.", "rtl", {}},
    {"language", "`xml:lang` where it differs from the parent's; the first one given is the document's.", "fr",
     "<fo:block language=\"en\"><fo:block @>Text</fo:block></fo:block>"},
    {"country", "Joined to the language in `xml:lang`.", "GB",
     "<fo:block language=\"en\"><fo:block language=\"en\" @>Text</fo:block></fo:block>"},
    {"hyphenate",
     "With a language: `hyphens: auto` and the forms EPUB readers honour (`-epub-hyphens`, `-webkit-hyphens`, "
     "`adobe-hyphenate`).",
     "true", "<fo:block language=\"en\"><fo:block @>Text</fo:block></fo:block>"},
    {"start-indent",
     "`margin-left` (right in rl-tb) in em: the indent less the parent box's and the box's own border and padding. "
     "The indent a flow's body text shares is print's margin and becomes the column's edge; deeper ones stop at 6em.",
     "24pt",
     {}},
    {"end-indent", "`margin-right` (left in rl-tb), likewise; deeper ones stop at 1.5em.", "24pt", {}},
    {"space-before",
     "`margin-top` in em; dropped at the start of the file, a cell or a page break, and weighed against the previous "
     "block's space-after by precedence.",
     "12pt",
     {}},
    {"space-after", "`margin-bottom` in em.", "12pt", {}},
    {"space-before.precedence",
     "Against the previous block's space-after: the higher precedence keeps its space and the other is dropped; two "
     "`force` spaces add up.",
     "2",
     "<fo:block space-after=\"12pt\" space-after.precedence=\"1\">Before</fo:block><fo:block space-before=\"6pt\" "
     "@>Text</fo:block>"},
    {"space-before.conditionality", "`retain` keeps the space at the start of the file, a cell or a page break.",
     "retain", "<fo:block space-before=\"12pt\" @>Text</fo:block>"},
    {"space-after.precedence", "Against the next block's space-before (see `space-before.precedence`).", "1",
     "<fo:block space-after=\"6pt\" @>Before</fo:block><fo:block space-before=\"12pt\">Text</fo:block>"},
    {"space-after.conditionality", "Ignored: every space-after is kept.", {}, {}},
    {"margin-top", "Through space-before: `margin-top`.", "12pt", {}},
    {"margin-bottom", "Through space-after: `margin-bottom`.", "12pt", {}},
    {"margin-left", "Through start-indent: `margin-left`.", "24pt", {}},
    {"margin-right", "Through end-indent: `margin-right`.", "24pt", {}},
    {"padding-top", "`padding-top` in em.", "6pt", {}},
    {"padding-bottom", "`padding-bottom` in em.", "6pt", {}},
    {"padding-left", "`padding-left` in em.", "6pt", {}},
    {"padding-right", "`padding-right` in em.", "6pt", {}},
    {"padding-before", "Its absolute padding.", "6pt", {}},
    {"padding-after", "Its absolute padding.", "6pt", {}},
    {"padding-start", "Its absolute padding.", "6pt", {}},
    {"padding-end", "Its absolute padding.", "6pt", {}},
    {"border-top-width", "The width in `border-top`: below 1.5pt in px, so that hairlines stay visible; else in em.",
     "2pt", "<fo:block>Before</fo:block><fo:block border-top-style=\"solid\" @>Text</fo:block>"},
    {"border-bottom-width",
     "The width in `border-bottom`: below 1.5pt in px, so that hairlines stay visible; else in em.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-bottom-style=\"solid\" @>Text</fo:block>"},
    {"border-left-width", "The width in `border-left`: below 1.5pt in px, so that hairlines stay visible; else in em.",
     "2pt", "<fo:block>Before</fo:block><fo:block border-left-style=\"solid\" @>Text</fo:block>"},
    {"border-right-width",
     "The width in `border-right`: below 1.5pt in px, so that hairlines stay visible; else in em.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-right-style=\"solid\" @>Text</fo:block>"},
    {"border-before-width", "Its absolute border width.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-before-style=\"solid\" @>Text</fo:block>"},
    {"border-after-width", "Its absolute border width.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-after-style=\"solid\" @>Text</fo:block>"},
    {"border-start-width", "Its absolute border width.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-start-style=\"solid\" @>Text</fo:block>"},
    {"border-end-width", "Its absolute border width.", "2pt",
     "<fo:block>Before</fo:block><fo:block border-end-style=\"solid\" @>Text</fo:block>"},
    {"border-top-style", "The style in `border-top`; none and hidden leave the side without a border.", "dashed", {}},
    {"border-bottom-style",
     "The style in `border-bottom`; none and hidden leave the side without a border.",
     "dashed",
     {}},
    {"border-left-style", "The style in `border-left`; none and hidden leave the side without a border.", "dashed", {}},
    {"border-right-style",
     "The style in `border-right`; none and hidden leave the side without a border.",
     "dashed",
     {}},
    {"border-before-style", "Its absolute border style.", "dashed", {}},
    {"border-after-style", "Its absolute border style.", "dashed", {}},
    {"border-start-style", "Its absolute border style.", "dashed", {}},
    {"border-end-style", "Its absolute border style.", "dashed", {}},
    {"border-top-color", "The color in `border-top`, as #rrggbb.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-top-style=\"solid\" @>Text</fo:block>"},
    {"border-bottom-color", "The color in `border-bottom`, as #rrggbb.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-bottom-style=\"solid\" @>Text</fo:block>"},
    {"border-left-color", "The color in `border-left`, as #rrggbb.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-left-style=\"solid\" @>Text</fo:block>"},
    {"border-right-color", "The color in `border-right`, as #rrggbb.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-right-style=\"solid\" @>Text</fo:block>"},
    {"border-before-color", "Its absolute border color.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-before-style=\"solid\" @>Text</fo:block>"},
    {"border-after-color", "Its absolute border color.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-after-style=\"solid\" @>Text</fo:block>"},
    {"border-start-color", "Its absolute border color.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-start-style=\"solid\" @>Text</fo:block>"},
    {"border-end-color", "Its absolute border color.", "#cc0000",
     "<fo:block>Before</fo:block><fo:block border-end-style=\"solid\" @>Text</fo:block>"},
    {"baseline-shift",
     "Inlines: `vertical-align` super or sub (with `line-height: 0`, so that lines keep their spacing), or a length in "
     "em.",
     "super", INLINE},
    {"break-before", "`page-break-before: always` for page, odd-page and even-page.", "page", {}},
    {"break-after", "`page-break-after: always` for page, odd-page and even-page.", "page", {}},
    {"keep-with-next", "`page-break-after: avoid`.", "always", {}},
    {"keep-with-previous", "`page-break-before: avoid`.", "always", {}},
    {"keep-together", "`page-break-inside: avoid`, for a box short enough to keep on one screen.", "always", {}},
    {"orphans", "`orphans`.", "3", {}},
    {"widows", "`widows`.", "3", {}},
    {"provisional-distance-between-starts",
     "Lists: the label width, through body-start(); above 6em the label stands above its body, which keeps a 2em "
     "indent.",
     "48pt", LIST("@")},
    {"provisional-label-separation", "Lists: the gap after the label, through label-end().", "12pt", LIST("@")},
    {"width",
     "`fo:table`: `width` as a share of the body; `fo:block-container`: `max-width` as a share; `fo:external-graphic`: "
     "`width` as a share.",
     "50%", "<fo:block-container @><fo:block>Boxed</fo:block></fo:block-container>"},
    {"height", "Ignored: a screen has no fixed height.", {}, {}},
    {"content-width",
     "`fo:external-graphic`: `width` in em below a quarter of the body width (icons, callouts), else as a share of it.",
     "4in", GRAPHIC},
    {"content-height", "Ignored: the image keeps its aspect ratio at its width.", {}, {}},
    {"float", "`fo:float`: `float` left or right for the start and end sides.", "start",
     "<fo:float @><fo:block>Aside</fo:block></fo:float><fo:block>Text</fo:block>"},
    {"clear", "Ignored: list items clear their labels, and nothing else floats beside a float for long.", {}, {}},
    {"display-align", "Table cells: `vertical-align` middle or bottom.", "center", ROW(CELL("@", "Cell"))},
    {"column-width", "The `col` width: fixed and proportional widths as shares of the table.", "2in",
     "<fo:table><fo:table-column @/><fo:table-column/><fo:table-body><fo:table-row>" CELL("", "A")
         CELL("", "B") "</fo:table-row></fo:table-body></fo:table>"},
    {"number-columns-spanned", "`colspan`.", "2",
     "<fo:table><fo:table-column/><fo:table-column/><fo:table-body><fo:table-row>" CELL(
         "@", "Both") "</fo:table-row></fo:table-body></fo:table>"},
    {"number-rows-spanned", "`rowspan`.", "2",
     "<fo:table><fo:table-body><fo:table-row>" CELL("@", "Tall")
         CELL("", "A") "</fo:table-row><fo:table-row>" CELL("", "B") "</fo:table-row></fo:table-body></fo:table>"},
    {"number-columns-repeated", "Repeats the `col`.", "2",
     "<fo:table><fo:table-column column-width=\"1in\" @/><fo:table-body><fo:table-row>" CELL("", "A")
         CELL("", "B") "</fo:table-row></fo:table-body></fo:table>"},
    {"column-number",
     "Which column a cell takes its column properties (from-table-column(), backgrounds) from; a column's place.", "2",
     "<fo:table><fo:table-column/><fo:table-column background-color=\"#eeeeee\"/><fo:table-body><fo:table-row>" CELL(
         "@", "Second") "</fo:table-row></fo:table-body></fo:table>"},
    {"starts-row", "Cells outside rows: the cell opens a new `tr`.", "true",
     "<fo:table><fo:table-body>" CELL("", "A") CELL("@", "B") "</fo:table-body></fo:table>"},
    {"ends-row", "Cells outside rows: the `tr` ends after the cell.", "true",
     "<fo:table><fo:table-body>" CELL("@", "A") CELL("", "B") "</fo:table-body></fo:table>"},
    {"border-collapse", "Tables: `border-collapse: separate`.", "separate",
     "<fo:table @><fo:table-body><fo:table-row>" CELL("", "A") "</fo:table-row></fo:table-body></fo:table>"},
    {"table-layout", "`fixed`: `table-layout: fixed`, and long words break inside their columns.", "fixed",
     "<fo:table @><fo:table-body><fo:table-row>" CELL("", "A") "</fo:table-row></fo:table-body></fo:table>"},
    {"leader-pattern", "A rule becomes a line; dots, space and use-content a space.", "rule", LEADER("@")},
    {"leader-length",
     "A rule's width as a share of the body width; a rule that no element gives a length fills the "
     "line.",
     "2in", LEADER("leader-pattern=\"rule\" @")},
    {"rule-thickness", "The rule's thickness.", "3pt", LEADER("leader-pattern=\"rule\" @")},
    {"rule-style", "The rule's style.", "dashed", LEADER("leader-pattern=\"rule\" @")},
    {"text-altitude", "Ignored: line spacing is the reader's.", {}, {}},
    {"caption-side", "`caption-side: bottom` for after, bottom and end.", "after", CAPTIONED},
    {"page-width",
     "On the first `fo:simple-page-master`: with the page's and its body region's side margins, the body width that "
     "percentages and column widths are measured against.",
     {},
     {}},
};

#undef INLINE
#undef ROW
#undef CELL
#undef LIST
#undef GRAPHIC
#undef LEADER
#undef CAPTIONED

// Names are not unique: `page-break-before` and `page-break-after` come twice, because in XSL
// `always` sets a break property and `avoid` a keep property. A lookup that held one value for
// each name would lose half of that. Values fill as many parts as they can: the `font` value gives
// style, variant, weight, a size of 12pt, a line height of 14pt and a family, and `1pt solid red`
// gives width, style and color. `xml:lang` is split at the hyphen into the language `en` and the
// country `GB`.
constexpr ShorthandProbe kShorthands[] = {
    {"margin", "1pt"},
    {"padding", "1pt"},
    {"border", "1pt solid red"},
    {"border-top", "1pt solid red"},
    {"border-bottom", "1pt solid red"},
    {"border-left", "1pt solid red"},
    {"border-right", "1pt solid red"},
    {"border-width", "1pt"},
    {"border-style", "solid"},
    {"border-color", "red"},
    {"font", "italic small-caps bold 12pt/14pt serif"},
    {"background", "red"},
    {"page-break-before", "always"},
    {"page-break-before", "avoid"},
    {"page-break-after", "always"},
    {"page-break-after", "avoid"},
    {"page-break-inside", "avoid"},
    {"white-space", "pre"},
    {"vertical-align", "super"},
    {"xml:lang", "en-GB"},
};

}  // namespace

// The arrays have static storage, so the span stays valid for the whole run and can be kept
// without a copy. Its length comes from the type of the array, and its order is that of the table,
// where related properties stand together; nothing sorts it by name, so a binary search would not
// work on it.
std::span<const PropertyNote> propertyNotes() { return kNotes; }
// Both entries of a repeated name are in this span, next to each other, so a caller that gathers
// the properties of one shorthand has to merge the results of each of its values.
std::span<const ShorthandProbe> shorthandProbes() { return kShorthands; }

}  // namespace docgen
