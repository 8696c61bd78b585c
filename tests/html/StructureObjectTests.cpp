// Lists, tables, footnotes, floats and foreign objects: FO snippets -> facts about the XHTML.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace HtmlTest;

namespace {

// Renders small FO flows and checks the XHTML text that comes out. A table of cases feeds one
// parameterised test: each flow is rendered, must be well formed, must hold given strings in
// order, and may name strings that must not occur. A separate test renders a file of malformed
// structure and looks for lost characters. The last test renders the same table again, adds that
// file and hands all the documents to epubcheck together, so a new table entry is checked for its
// facts and for validity without further code.
struct ObjectCase {
    // Becomes the last part of the test's name, as in Renderer/Objects.Xhtml/FixedLayoutKept, so
    // it must be unique in the table and made of letters, digits and underscores.
    const char* name;
    // Only what stands inside the flow. The fo prefix is used without being declared, so
    // renderFlow has to supply it; the svg, m and x prefixes are declared in the snippets that use
    // them.
    const char* flow;
    // Style rules are listed before markup because the style sheet precedes the body. A rule is
    // given with its class, as .c1{width:100%}, where the number matters, and from the brace on,
    // as {width:25%}, where it does not. Class numbers in these strings are exact, so a renderer
    // change that hands out classes in another order breaks them.
    std::vector<const char*> contains;  // all of these, in this order
    // An unclosed tag such as <table rules out the element whatever attributes it carries, and
    // <col rules out colgroup as well. An empty list asks nothing.
    std::vector<const char*> absent;
};

// The distance between starts is 4em * 0.60 + 1em = 3.4em and the separation is 0.4em. The label
// gets 3.4em - 0.4em = 3em, the min-width in the first case below, with the separation as its
// right margin; body-start() is 3.4em, the body's left margin. Changing the distance here
// therefore changes min-width and margin-left there, and changing the separation changes min-width
// and margin-right.
const char* kList =
    "<fo:list-block provisional-distance-between-starts=\"4em * 0.60+1em\" provisional-label-separation=\"0.4em\">"
    "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>1.</fo:block></fo:list-item-label>"
    "<fo:list-item-body start-indent=\"body-start()\"><fo:block>Body</fo:block></fo:list-item-body></fo:list-item>"
    "</fo:list-block>";

// The expected lengths rest on an em of 12pt and a flow 511.2pt wide: 6pt becomes 0.5em, 4pt
// 0.3333em, and 255.6pt or 3.55in 50%. A column of 102.24pt takes 20%, and two equal proportional
// columns share the other 80% as 40% each. Distances between starts of 3.4em and 5em float the
// label beside the body, while 2in (12em) and 24em * 0.60 + 1em = 15.4em stack it above. Border
// and rule widths come out in whole pixels: 1pt as 1px, 1.5pt as 2px.
const ObjectCase kObjects[] = {
    {"ListLabelFloatsBesideBody",
     kList,
     {".c1{clear:both}", ".c2{float:left;min-width:3em;margin-right:0.4em}", ".c3{margin-left:3.4em}",
      "<ol><li class=\"c1\"><div class=\"c2\"><p>1.</p></div><div class=\"c3\"><p>Body</p></div></li></ol>"},
     {"<table", "<ul", "margin-left:-"}},
    // Print's wide term columns: the term stands above its definition, which keeps a small
    // indent; a block nested past the indent cap is set in no further.
    {"WideLabelColumnStacksTheLabel",
     "<fo:list-block start-indent=\"12pt\" provisional-distance-between-starts=\"2in\" "
     "provisional-label-separation=\"0.25in\">"
     "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>yacas</fo:block></fo:list-item-label>"
     "<fo:list-item-body start-indent=\"body-start()\"><fo:block space-before=\"6pt\">Body <fo:block "
     "start-indent=\"body-start() + 1em\">"
     "Deeper</fo:block></fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
     {".c1{margin-left:1em}", ".c2{clear:both}", ".c3{display:block}",
      "<dl class=\"c1\"><dt class=\"c2\"><span class=\"c3\">yacas</span></dt><dd><div "
      "class=\"c1\"><div>Body<p>Deeper</p>"
      "</div></div></dd></dl>"},
     {"float", "width:", "margin-top", "<li"}},
    {"ExpressionLabelColumnStacksWhenWide",
     "<fo:list-block provisional-distance-between-starts=\"24em * 0.60+1em\"><fo:list-item><fo:list-item-label "
     "end-indent=\"label-end()\">"
     "<fo:block>${parameter}</fo:block></fo:list-item-label><fo:list-item-body "
     "start-indent=\"body-start()\"><fo:block>Same</fo:block>"
     "</fo:list-item-body></fo:list-item></fo:list-block>",
     {".c3{margin-left:1em}",
      "<dt class=\"c1\"><span class=\"c2\">${parameter}</span></dt><dd><div class=\"c3\"><p>Same</p></div>"},
     {"float", "15.4em"}},
    // A term list: the item's id on its dt, the label's just inside; the label's blocks as
    // spans that show as blocks; the body's id and a nested list in the dd. A floated term
    // takes the item's space that the margin above it does not already give: none under the
    // list's larger space, all of it after a body without space after, none after one with more.
    {"TermListKeepsIdsAndNesting",
     "<fo:block>Before.</fo:block><fo:list-block space-before=\"6pt\" provisional-distance-between-starts=\"5em\" "
     "provisional-label-separation=\"1em\">"
     "<fo:list-item id=\"i1\" space-before=\"4pt\"><fo:list-item-label end-indent=\"label-end()\" id=\"l1\">"
     "<fo:block font-weight=\"bold\">ls</fo:block><fo:block>dir</fo:block></fo:list-item-label>"
     "<fo:list-item-body start-indent=\"body-start()\" id=\"b1\"><fo:block>Lists.</fo:block></fo:list-item-body>"
     "</fo:list-item>"
     "<fo:list-item space-before=\"4pt\"><fo:list-item-label end-indent=\"label-end()\"><fo:block>cp</fo:block>"
     "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block space-after=\"12pt\">Copies."
     "<fo:list-block provisional-distance-between-starts=\"1em\"><fo:list-item><fo:list-item-label "
     "end-indent=\"label-end()\"><fo:block>-</fo:block></fo:list-item-label><fo:list-item-body "
     "start-indent=\"body-start()\"><fo:block>deep</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"
     "</fo:block></fo:list-item-body></fo:list-item>"
     "<fo:list-item space-before=\"4pt\"><fo:list-item-label end-indent=\"label-end()\"><fo:block>mv</fo:block>"
     "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>Moves.</fo:block>"
     "</fo:list-item-body></fo:list-item></fo:list-block>",
     {"dl,dd{margin:0}", ".c1{margin-top:0.5em}", ".c2{float:left;clear:both;min-width:4em;margin-right:1em}",
      ".c3{font-weight:bold;display:block}", ".c4{display:block}", ".c5{margin-top:0.3333em}",
      ".c7{float:left;clear:both;min-width:4em;margin-right:1em;margin-top:0.3333em}",
      "<dl class=\"c1\"><dt class=\"c2\" id=\"i1\"><span id=\"l1\"></span><span class=\"c3\">ls</span><span "
      "class=\"c4\">dir</span></dt><dd class=\"c5\"><div class=\"c6\" id=\"b1\"><p>Lists.</p></div></dd>",
      "<dt class=\"c7\"><span class=\"c4\">cp</span></dt><dd class=\"c5\"><div class=\"c6\"><div "
      "class=\"c8\">Copies.<ul>"
      "<li class=\"c9\">",
      "</ul></div></div></dd><dt class=\"c2\"><span class=\"c4\">mv</span></dt><dd class=\"c5\">"},
     {"<li class=\"c9\" id", "<p class=\"c3\""}},
    {"ProportionalColumnsAsPercent",
     "<fo:table width=\"100%\"><fo:table-column column-width=\"proportional-column-width(1)\"/>"
     "<fo:table-column column-width=\"proportional-column-width(3)\"/><fo:table-body><fo:table-row>"
     "<fo:table-cell><fo:block>a</fo:block></fo:table-cell><fo:table-cell><fo:block>b</fo:block></fo:table-cell>"
     "</fo:table-row></fo:table-body></fo:table>",
     {".c1{width:100%}", "{width:25%}", "{width:75%}",
      "<table class=\"c1\"><col class=\"c2\"/><col "
      "class=\"c3\"/><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr></tbody></table>"},
     {}},
    {"FixedLayoutKept",
     "<fo:table table-layout=\"fixed\" "
     "width=\"100%\"><fo:table-body><fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell>"
     "</fo:table-row></fo:table-body></fo:table>",
     {".c1{table-layout:fixed;word-wrap:break-word;width:100%}", "<table class=\"c1\">"},
     {}},
    {"FixedAndProportionalColumns",
     "<fo:table><fo:table-column column-width=\"102.24pt\"/><fo:table-column "
     "column-width=\"proportional-column-width(1)\" "
     "number-columns-repeated=\"2\"/><fo:table-body><fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell>"
     "</fo:table-row></fo:table-body></fo:table>",
     {"{width:20%}", "{width:40%}", "<col class=\"c1\"/><col class=\"c2\"/><col class=\"c2\"/>"},
     {}},
    {"SpansBecomeColspanAndRowspan",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell number-columns-spanned=\"2\" number-rows-spanned=\"3\">"
     "<fo:block>x</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     {"<td colspan=\"2\" rowspan=\"3\"><p>x</p></td>"},
     {}},
    {"CellsWithoutRowsGroupedByStartsAndEndsRow",
     "<fo:table><fo:table-body><fo:table-cell><fo:block>a</fo:block></fo:table-cell>"
     "<fo:table-cell "
     "ends-row=\"true\"><fo:block>b</fo:block></fo:table-cell><fo:table-cell><fo:block>c</fo:block></fo:table-cell>"
     "<fo:table-cell starts-row=\"true\"><fo:block>d</fo:block></fo:table-cell></fo:table-body></fo:table>",
     {"<tbody><tr><td><p>a</p></td><td><p>b</p></td></tr><tr><td><p>c</p></td></tr><tr><td><p>d</p></td></tr></tbody>"},
     {}},
    // Values, not strings: a cell's column is an expression, ends-row a keyword.
    {"CellPlacementReadAsFoValues",
     "<fo:table><fo:table-column column-width=\"1in\"/><fo:table-column column-width=\"1in\" "
     "background-color=\"#eeeeee\"/><fo:table-body><fo:table-cell ends-row=\" true \"><fo:block>a</fo:block>"
     "</fo:table-cell><fo:table-cell column-number=\"1 + 1\"><fo:block>b</fo:block></fo:table-cell></fo:table-body>"
     "</fo:table>",
     {"{background-color:#eeeeee}", "<tr><td><p>a</p></td></tr><tr><td class="},
     {}},
    {"HeaderFooterBodyOrderAndEmptyGroupsDropped",
     "<fo:table><fo:table-header><fo:table-row><fo:table-cell><fo:block>h</fo:block></fo:table-cell></fo:table-row></"
     "fo:table-header>"
     "<fo:table-footer><fo:table-row><fo:table-cell><fo:block>f</fo:block></fo:table-cell></fo:table-row></"
     "fo:table-footer>"
     "<fo:table-body/><fo:table-body><fo:table-row/><fo:table-row><fo:table-cell><fo:block>b</fo:block></"
     "fo:table-cell></fo:table-row></fo:table-body>"
     "</fo:table>",
     {"<table><thead><tr><th "
      "scope=\"col\"><p>h</p></th></tr></thead><tfoot><tr><td><p>f</p></td></tr></tfoot><tbody><tr><td><p>b</"
      "p></td></tr></tbody></table>"},
     {"<tbody></tbody>", "<tr></tr>"}},
    {"FooterAfterBodyBecomesBody",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>b</fo:block></fo:table-cell></fo:table-row></"
     "fo:table-body>"
     "<fo:table-footer><fo:table-row><fo:table-cell><fo:block>f</fo:block></fo:table-cell></fo:table-row></"
     "fo:table-footer></fo:table>",
     {"</tbody><tbody><tr><td><p>f</p>"},
     {"<tfoot"}},
    {"TableWithoutRowsMakesNothing",
     "<fo:table><fo:table-column column-width=\"1in\"/><fo:table-body/></fo:table><fo:block>after</fo:block>",
     {"<p>after</p>"},
     {"<table", "<col"}},
    {"ColumnPropertiesPushedToCells",
     "<fo:table><fo:table-column background-color=\"#ff0000\" border-left=\"1pt solid "
     "#00ff00\"/><fo:table-body><fo:table-row>"
     "<fo:table-cell><fo:block>x</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     {"{background-color:#ff0000;border-left:1px solid #00ff00}", "<td class=\"c1\">"},
     {}},
    {"DisplayAlignIsVerticalAlign",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell display-align=\"center\" "
     "padding=\"6pt\"><fo:block>x</fo:block>"
     "</fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     {"padding-top:0.5em;padding-bottom:0.5em;padding-left:0.5em;padding-right:0.5em;vertical-align:middle"},
     {}},
    {"FootnoteLinksBothWays",
     "<fo:block>Text<fo:footnote><fo:inline><fo:inline "
     "baseline-shift=\"super\">1</fo:inline></fo:inline><fo:footnote-body>"
     "<fo:block><fo:inline baseline-shift=\"super\">1</fo:inline>Note "
     "<fo:block>more</fo:block></fo:block></fo:footnote-body></fo:footnote> after.</fo:block>",
     {"<p>Text<span class=\"c1\"><a id=\"fnref-1\" href=\"#fn-1\">1</a></span> after.</p>",
      "<div class=\"c2\"><div id=\"fn-1\"><div><span class=\"c1\"><a "
      "href=\"#fnref-1\">1</a></span>Note<p>more</p></div></div></div>"},
     {"<sup", "<ol"}},
    {"FootnoteWithoutRepeatedLabel",
     "<fo:block>T<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>Plain "
     "note.</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<a id=\"fnref-1\" href=\"#fn-1\">*</a>", "<div id=\"fn-1\"><p><a href=\"#fnref-1\">*</a> Plain note.</p></div>"},
     {}},
    {"FootnoteKeepsItsLinks",
     "<fo:block id=\"t\">Text<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block><fo:inline>1</fo:inline> "
     "See "
     "<fo:basic-link internal-destination=\"t\">there</fo:basic-link> and <fo:basic-link "
     "external-destination=\"url(http://x.org/)\">"
     "<fo:inline "
     "font-style=\"italic\">x</fo:inline></fo:basic-link>.</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<div id=\"fn-1\"><p><a href=\"#fnref-1\">1</a> See <a href=\"#t\">there</a> and <a class=\"c1\" "
      "href=\"http://x.org/\"><span "
      "class=\"c2\">x</span></a>.</p></div>"},
     {}},
    {"FootnoteStartingWithALinkBacksLinkFirst",
     "<fo:block id=\"t\">T<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>"
     "<fo:basic-link internal-destination=\"t\">There</fo:basic-link> "
     "too.</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<div id=\"fn-1\"><p><a href=\"#fnref-1\">*</a> <a href=\"#t\">There</a> too.</p></div>"},
     {"<a href=\"#fnref-1\">*</a></a>"}},
    {"FootnoteIdsNeverCollide",
     "<fo:block "
     "id=\"fn-1\">T<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>n</fo:block></fo:footnote-body></"
     "fo:footnote></fo:block>",
     {"<p id=\"fn-1\">", "href=\"#fn-1x\""},
     {}},
    {"SideFloatFloatsBeforeStaysInPlace",
     "<fo:float float=\"end\"><fo:block>side</fo:block></fo:float><fo:float "
     "float=\"before\"><fo:block>top</fo:block></fo:float>",
     {"{float:right;max-width:50%}", "<div class=\"c1\"><p>side</p></div><div><p>top</p></div>"},
     {}},
    {"InlineSvgWithUniqueIds",
     "<fo:block id=\"dot\">a <fo:instream-foreign-object><svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"4\" "
     "height=\"4\">"
     "<svg:defs><svg:linearGradient id=\"dot\"/></svg:defs><svg:circle r=\"2\" fill=\"url(#dot)\"/><x:meta "
     "xmlns:x=\"urn:x\"/></svg:svg>"
     "</fo:instream-foreign-object></fo:block>",
     {"<svg xmlns=\"http://www.w3.org/2000/svg\"", "<linearGradient id=\"dot-2\"></linearGradient>",
      "fill=\"url(#dot-2)\""},
     {"meta", "svg:"}},
    {"MathMLAsTextAlternative",
     "<fo:block>x <fo:instream-foreign-object><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\" "
     "alttext=\"a+b\"><m:mi>a</m:mi>"
     "</m:math></fo:instream-foreign-object></fo:block>",
     {"<p>x <span title=\"a+b\">a</span></p>"},
     {"math"}},
    {"TocLineIsALinkedTitle",
     "<fo:block id=\"ch\">Chapter</fo:block><fo:block text-align-last=\"justify\"><fo:basic-link "
     "internal-destination=\"ch\">1. Chapter</fo:basic-link>"
     "<fo:inline keep-together.within-line=\"always\"> <fo:leader leader-pattern=\"dots\"/> <fo:basic-link "
     "internal-destination=\"ch\">"
     "<fo:page-number-citation ref-id=\"ch\"/></fo:basic-link></fo:inline></fo:block>",
     {"<p><a href=\"#ch\">1. Chapter</a></p>"},
     {"text-align-last"}},
    {"RuleLeaderIsALine",
     "<fo:block><fo:leader leader-pattern=\"rule\" leader-length=\"255.6pt\" rule-thickness=\"1.5pt\"/></fo:block>",
     {"{display:inline-block;vertical-align:middle;width:50%;border-top:2px solid}"},
     {}},
    {"RuleLeaderLengthIsInherited",
     "<fo:block leader-length=\"255.6pt\"><fo:leader leader-pattern=\"rule\"/></fo:block>",
     {"{display:inline-block;vertical-align:middle;width:50%;border-top:1px solid}"},
     {}},
    {"InlineOnlyCaptionIsCaption",
     "<fo:table-and-caption><fo:table-caption caption-side=\"after\" id=\"cap\"><fo:block>Table <fo:inline "
     "font-weight=\"bold\">1</fo:inline></fo:block>"
     "<fo:block>second line</fo:block></fo:table-caption><fo:table><fo:table-column "
     "column-width=\"1in\"/><fo:table-body><fo:table-row>"
     "<fo:table-cell><fo:block>x</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></"
     "fo:table-and-caption>",
     {".c1{caption-side:bottom}",
      "<div><table><caption class=\"c1\" id=\"cap\">Table <span class=\"c2\">1</span> second line</caption><col"},
     {}},
    {"CaptionWithBlocksStaysABlock",
     "<fo:table-and-caption><fo:table-caption><fo:block><fo:block>Deep</fo:block></fo:block></"
     "fo:table-caption><fo:table><fo:table-body>"
     "<fo:table-row><fo:table-cell><fo:block>x</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></"
     "fo:table-and-caption>",
     {"<div><div><div><p>Deep</p></div></div><table><tbody>"},
     {"<caption"}},
    {"CaptionWithoutTable",
     "<fo:table-and-caption><fo:table-caption><fo:block>Lonely</fo:block></fo:table-caption></fo:table-and-caption>",
     {"<div>Lonely</div>"},
     {"<caption"}},
    {"BlockContainerKeepsOnlyItsWidth",
     "<fo:block-container width=\"3.55in\" height=\"3in\" absolute-position=\"absolute\" "
     "top=\"1in\"><fo:block>W</fo:block></fo:block-container>",
     {".c1{max-width:50%}", "<div class=\"c1\"><p>W</p></div>"},
     {"position", "height", "top:"}},
    {"IdsBetweenRowsMoveToTheNextPlace",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell></fo:table-row>"
     "<fo:wrapper "
     "id=\"w\"/><fo:table-row><fo:table-cell><fo:block>b</fo:block></fo:table-cell></fo:table-row></fo:table-body></"
     "fo:table>",
     {"<td><span id=\"w\"></span><p>b</p></td>"},
     {}},
    // Malformed nestings found by the random documents test: each lost text or broke the XHTML.
    {"StrayBlockInTableKeepsTheTableText",
     "<fo:table><fo:footnote-body/> kept</fo:table>",
     {"<table><tbody><tr><td>kept</td></tr></tbody></table>"},
     {}},
    {"CaptionsNoTableTookKeepTheirOrder",
     "<fo:table-and-caption><fo:table-caption><fo:block>one</fo:block></fo:table-caption><fo:table-and-caption/>"
     "<fo:table-caption><fo:block>two</fo:block></fo:table-caption>three</fo:table-and-caption>",
     {"<div><div>one</div><div>two</div>three</div>"},
     {"<caption"}},
    {"SecondFootnoteBodyContinuesTheNote",
     "<fo:block>T<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>a</fo:block></fo:footnote-body>"
     "<fo:footnote-body><fo:block>b</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<div id=\"fn-1\"><p><a href=\"#fnref-1\">1</a> a</p></div><div><p>b</p></div>"},
     {"<div id=\"fn-1\"><p>b"}},
    {"CaptionNoTableTookKeepsItsId",
     "<fo:table-and-caption><fo:table-caption "
     "id=\"cap\"><fo:block>c</fo:block></fo:table-caption></fo:table-and-caption>"
     "<fo:block><fo:basic-link internal-destination=\"cap\">see</fo:basic-link></fo:block>",
     {"<div id=\"cap\">c</div>", "<a href=\"#cap\">see</a>"},
     {}},
    {"GroupsOutOfXhtmlOrderBecomeBodies",
     "<fo:table><fo:table-footer><fo:table-cell><fo:block>f1</fo:block></fo:table-cell></fo:table-footer>"
     "<fo:table-header><fo:table-cell><fo:block>h</fo:block></fo:table-cell></fo:table-header>"
     "<fo:table-footer><fo:table-cell><fo:block>f2</fo:block></fo:table-cell></fo:table-footer></fo:table>",
     {"<table><tfoot><tr><td><p>f1</p></td></tr></tfoot><tbody><tr><td><p>h</p></td></tr></tbody><tbody><tr><td><p>f2</"
      "p>"},
     {"<thead"}},
    {"FootnoteWithoutBodyIsOnlyItsMarker",
     "<fo:block>a<fo:footnote><fo:inline>*</fo:inline></fo:footnote></fo:block>",
     {"<p>a*</p>"},
     {"href"}},
    {"CaptionThatCannotStandIsOnlyItsText",
     "<fo:block><fo:table-and-caption><fo:table-caption><fo:block>c</fo:block></fo:table-caption></"
     "fo:table-and-caption></fo:block>"
     "<fo:block>x<fo:footnote-body><fo:table-caption><fo:block>y</fo:block></fo:table-caption></fo:footnote-body></"
     "fo:block>"
     "<fo:block>after</fo:block>",
     {"<p>x y</p><p>after</p>"},
     {}},
};

// Holds no state of its own and only gives the test its ObjectCase through GetParam. Nothing is
// shared between cases, so one can be run alone or in another order.
class Objects : public testing::TestWithParam<ObjectCase> {};

// Well-formedness is asserted, as searching broken markup would tell little. The single strings
// are only expected, so one run reports every missing and every unwanted string of the case.
TEST_P(Objects, Xhtml)
{
    const ObjectCase& c = GetParam();
    std::string xhtml = renderFlow(c.flow);
    // Prints the whole document, not just the body, since the break may lie in the head too.
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    // Where the next search starts. It moves to the beginning of a found string, not past its end,
    // so neighbouring facts may overlap and two equal facts in a row are met by one occurrence. A
    // repeated element is therefore written as one longer string, as FixedAndProportionalColumns
    // does with its two col elements of class c2.
    std::size_t from = 0;
    for (const char* fact : c.contains) {
        // A string that stands only before the last one found counts as missing. In
        // ProportionalColumnsAsPercent the search for {width:75%} starts at the place of
        // {width:25%}, so the two rules in reverse order would fail.
        std::size_t at = xhtml.find(fact, from);
        EXPECT_NE(at, std::string::npos) << fact << "\n" << xhtml.substr(xhtml.find("<style"));
        // After a miss the old position is kept. A search starting at npos finds nothing, so
        // otherwise one missing string would make all the later ones fail with it.
        if (at != std::string::npos) from = at;
    }
    // These are searched in bodyOf(xhtml), unlike the facts above, which name style rules and need
    // the whole document. Each search begins at the start of that text, so their order has no
    // meaning.
    for (const char* fact : c.absent)
        EXPECT_EQ(bodyOf(xhtml).find(fact), std::string::npos) << fact << "\n" << bodyOf(xhtml);
}

// Names each test after its case instead of by its running number, so an entry put into the middle
// of the table leaves the names of the others, and filters that use them, unchanged.
INSTANTIATE_TEST_SUITE_P(Renderer, Objects, testing::ValuesIn(kObjects),
                         [](const testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The table states exact markup for small nestings. This test takes a whole document, hence
// renderDocument and not renderFlow, and asks for general properties: the result parses, no
// character of the flow is lost, and three unwanted strings stay out of the body.
TEST(Malformed, ContentWhereFoForbidsItKeepsItsText)
{
    std::string fo = readFile(FO2EPUB_SOURCE_DIR "/tests/html/fixtures/malformed-structure.fo");
    // An empty text has no characters to lose, so a file that was not read could otherwise pass
    // the count below without testing anything.
    ASSERT_FALSE(fo.empty());
    std::string xhtml = renderDocument(fo);
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    // Compares the output with its own source instead of with strings written here, so the
    // malformed file can grow without a change to this check. A failure prints the body but lets
    // the checks below run as well.
    EXPECT_EQ(missingFlowCharacters(fo, xhtml), 0u) << bodyOf(xhtml);
    std::string body = bodyOf(xhtml);
    // The body is searched as plain text, so these words count in visible text as well as in
    // attributes. A passage added to the file that merely mentions one of them would fail here if
    // it were kept.
    EXPECT_EQ(body.find("javascript"), std::string::npos);
    EXPECT_EQ(body.find("onerror"), std::string::npos);
    // XHTML allows no link inside another. The string stops after the inner element's name, so it
    // matches whatever attributes the inner link has, but only where that link opens directly
    // after the outer one.
    EXPECT_EQ(body.find("<a href=\"http://a.b/\"><a"), std::string::npos);
}

// epubcheck is the judge of validity: every case above, packed as one book, must pass.
TEST(Validity, EpubcheckAcceptsEveryCase)
{
    // Filled in table order with the malformed document last, so document i comes from
    // kObjects[i], which helps to trace a finding back to its case. All of them are rendered
    // before it is known whether epubcheck can run.
    std::vector<std::string> documents;
    // The table is visible here because the unnamed namespaces of one source file are the same
    // namespace. Ids such as fn-1 occur in several of these documents, which is allowed, as an id
    // has to be unique only within its own document.
    for (const ObjectCase& c : kObjects) documents.push_back(renderFlow(c.flow));
    // The test above asks only whether this document parses. Here it is also judged by XHTML's
    // rules on which element may stand inside which, which a well-formed document can still break.
    documents.push_back(renderDocument(readFile(FO2EPUB_SOURCE_DIR "/tests/html/fixtures/malformed-structure.fo")));
    // The optional keeps two outcomes apart: no value means that epubcheck gave no verdict, while
    // a value holds what it reported, even if that is nothing.
    std::optional<std::string> findings = epubcheckFindings(documents, false);
    // GTEST_SKIP returns from the test, so the dereference below is reached only with a value. The
    // test is then reported as skipped, not passed, and a machine without epubcheck does not
    // appear to have proved validity.
    if (!findings) GTEST_SKIP() << "epubcheck is not installed";
    EXPECT_EQ(*findings, "");
}

}  // namespace
