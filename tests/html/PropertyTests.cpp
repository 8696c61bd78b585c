// The property expression language and the FO-to-CSS mapping, as tables of cases.
#include "RenderFixture.h"

#include "output/HtmlText.h"
#include "properties/Expression.h"
#include "properties/PropertyResolver.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

using namespace HtmlTest;
using HTML::PropertyValue;

namespace {

// Checks expression evaluation, the CSS declarations rendered for flows, page geometry, class
// sharing, CSS number formatting and text escaping. Expression tests call the evaluator directly
// with a context whose environment is the stub below, while style tests render a whole flow and
// read back the declarations that apply to a marked word. Many inputs are rows of tables walked by
// one test body, so a new case usually needs just a new row. The number and escaping tests compare
// the production routines with slow, simple reference versions over fixed-seed random input. The
// last test combines the two approaches, feeding extreme values through the renderer and parsing
// the style sheet it produces.
class FixedEnvironment : public HTML::ExpressionEnvironment {
public:
    // Every lookup returns a different length and ignores the property name, so a case that
    // reaches the wrong lookup gets a visibly wrong number: from-parent() must give 10, and 20
    // would point to the nearest-specified lookup.
    PropertyValue fromParent(std::string_view) const override { return PropertyValue::length(10); }
    PropertyValue nearestSpecified(std::string_view) const override { return PropertyValue::length(20); }
    PropertyValue fromTableColumn(std::string_view) const override { return PropertyValue::length(30); }
    double bodyStart() const override { return 40; }
    double labelEnd() const override { return 50; }
};

// One row: the source text, the kind of value expected and its number. Lengths are in points. For
// kinds without a number, such as Keyword and None, the 0 is a placeholder that the test does not
// compare.
struct ExpressionCase {
    const char* text;
    PropertyValue::Kind kind;
    double number;
};

using K = PropertyValue::Kind;
// The numbers depend on the context set up in the test: 1em is 10pt and 100% is 200pt. So "4em *
// 0.60+1em" is 40 * 0.6 + 10 = 34, and "100% - 2em" is 200 - 20 = 180. Dividing a length by a
// number stays a length, while "7 mod 3" is a plain number. A bare word is a keyword, but an
// unknown unit, an unknown function, a dangling operator or a division by zero gives None rather
// than a partial result.
const ExpressionCase kExpressions[] = {
    {"12pt", K::Length, 12},
    {"1in", K::Length, 72},
    {"2.54cm", K::Length, 72},
    {"96px", K::Length, 72},
    {"1pc", K::Length, 12},
    {"2em", K::Length, 20},  // font-size 10pt
    {"4em * 0.60+1em", K::Length, 34},
    {"-(3pt + 2pt) * 2", K::Length, -10},
    {"10pt div 4", K::Length, 2.5},
    {"7 mod 3", K::Number, 1},
    {"50%", K::Length, 100},  // base 200pt
    {"100% - 2em", K::Length, 180},
    {"max(1pt, 3pt)", K::Length, 3},
    {"min(1pt, 3pt)", K::Length, 1},
    {"abs(-4pt)", K::Length, 4},
    {"floor(2.7)", K::Number, 2},
    {"ceiling(2.1)", K::Number, 3},
    {"round(2.5)", K::Number, 3},
    {"body-start()", K::Length, 40},
    {"label-end()", K::Length, 50},
    {"body-start() + 6pt", K::Length, 46},
    {"from-parent(start-indent)", K::Length, 10},
    {"inherited-property-value()", K::Length, 10},
    {"from-nearest-specified-value(font-size)", K::Length, 20},
    {"from-table-column()", K::Length, 30},
    {"proportional-column-width(3)", K::Proportional, 3},
    {"1.5", K::Number, 1.5},
    {"bold", K::Keyword, 0},
    {"12qq", K::None, 0},
    {"3pt +", K::None, 0},
    {"unknown-function(1)", K::None, 0},
    {"1pt div 0", K::None, 0},
    {"((((1pt))))", K::Length, 1},
};

TEST(Expression, EvaluatesTheXsl11Language)
{
    FixedEnvironment environment;
    // Font size and percentage base are deliberately different values, so mixing up the two
    // changes the result: 50% must be 100, not 5. The context holds only a pointer to the
    // environment, which therefore has to outlive the calls.
    HTML::EvaluationContext context;
    context.fontSize = 10;
    context.percentBase = 200;
    context.environment = &environment;
    for (const ExpressionCase& c : kExpressions) {
        PropertyValue v = HTML::evaluateExpression(c.text, context);
        EXPECT_EQ(v.kind, c.kind) << c.text;
        // The number is compared only when the kind already matches and carries one; otherwise a
        // kind mismatch would be reported twice. The tolerance is needed because conversions such
        // as 2.54cm to 72pt go through inexact binary fractions.
        if (v.kind == c.kind && (c.kind == K::Length || c.kind == K::Number || c.kind == K::Proportional))
            EXPECT_NEAR(v.number, c.number, 1e-9) << c.text;
    }
}

TEST(Expression, Colors)
{
    // Colors are packed as 0xRRGGBB. The short form doubles each digit, so #0f0 is 00FF00, and
    // 100% stands for 255. For rgb-icc the first three arguments decide the result, and the
    // profile name and its components leave it unchanged, whether or not the name starts with '#'.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#ff0000", 0xFF0000},
        {"#0f0", 0x00FF00},
        {"navy", 0x000080},
        {"rgb(255, 128, 0)", 0xFF8000},
        {"rgb-icc(0, 0, 255, cmyk-profile, 1, 1, 0, 0)", 0x0000FF},
        {"rgb-icc(0, 0, 255, #CMYK, 1, 1, 0, 0)", 0x0000FF},
        {"rgb(100%, 0%, 0%)", 0xFF0000},
    };
    // No environment, font size or percentage base is set, so these cases must evaluate from the
    // text alone. In particular, the percentages inside rgb() are shares of 255 and not of the
    // percentage base.
    HTML::EvaluationContext context;
    for (const auto& [text, rgb] : cases) {
        PropertyValue v = HTML::evaluateExpression(text, context);
        // A fatal assertion, because the color field is worth comparing only once the value is
        // known to be a color.
        ASSERT_EQ(v.kind, K::Color) << text;
        EXPECT_EQ(v.color, rgb) << text;
    }
}

TEST(Expression, NestingIsBounded)
{
    // The text is balanced and would be 1pt if evaluated, so None can only come from a limit on
    // depth, which keeps a recursive evaluator from exhausting the stack. The table above has four
    // levels that must still work, so the limit has to lie between those two depths.
    std::string deep(5000, '(');
    deep += "1pt";
    deep += std::string(5000, ')');
    EXPECT_TRUE(HTML::evaluateExpression(deep, {}).isNone());
}

// One rendering case. The name becomes part of the test's name, the flow is the content given to
// renderFlow, and the word must be one the style lookup can find in the output.
struct StyleCase {
    const char* name;
    const char* flow;
    const char* word;
    const char* declarations;  // the class rule of the element holding the word, exactly
};

// Lengths come out in em of the element's own font, starting from 12pt. With font-size 24pt, a
// 12pt space is 12/24 = 0.5em, while the font size itself is relative to the parent: 24/12 = 2em.
// Indents are written as the difference from the parent, less padding and border: 24 - 6 - 6 =
// 12pt gives margin-left:1em. Many flows open with a block "x" because space before the first
// block is discarded. An empty expectation means the word's element needs no declarations of its
// own.
const StyleCase kStyles[] = {
    {"BoldIsBold", "<fo:block>a <fo:inline font-weight=\"bold\">W</fo:inline></fo:block>", "W", "font-weight:bold"},
    {"BolderFromParent", "<fo:block font-weight=\"300\">a <fo:inline font-weight=\"bolder\">W</fo:inline></fo:block>",
     "W", "font-weight:600"},
    {"PercentFontSizeIsRatio", "<fo:block font-size=\"10pt\">a <fo:inline font-size=\"200%\">W</fo:inline></fo:block>",
     "W", "font-size:2em"},
    {"EmFontSizeIsRatio", "<fo:block font-size=\"8pt\"><fo:block font-size=\"1.5em\">W</fo:block></fo:block>", "W",
     "font-size:1.5em"},
    {"FontShorthand", "<fo:block font=\"italic bold 24pt/30pt sans-serif\">W</fo:block>", "W",
     "font-size:2em;font-family:sans-serif;font-weight:bold;font-style:italic;line-height:1.25"},
    {"FamilyMappedToGeneric", "<fo:block font-family=\"Courier New, monospace\">W</fo:block>", "W",
     "font-family:monospace,monospace;word-wrap:break-word"},
    {"SymbolFontsSkipped", "<fo:block font-family=\"Symbol,Helvetica\">W</fo:block>", "W", "font-family:sans-serif"},
    {"NestedStartIndentRelativeToParent",
     "<fo:block start-indent=\"3em\"><fo:block start-indent=\"6em\">W</fo:block></fo:block>", "W", "margin-left:3em"},
    {"MarginAddsToInheritedIndent",
     "<fo:block start-indent=\"12pt\"><fo:block margin-left=\"12pt\">W</fo:block></fo:block>", "W", "margin-left:1em"},
    {"IndentLessPaddingAndBorder",
     "<fo:block start-indent=\"24pt\" padding-start=\"6pt\" border-start-style=\"solid\" "
     "border-start-width=\"6pt\">W</fo:block>",
     "W", "margin-left:1em;padding-left:0.5em;border-left:0.5em solid"},
    {"SpacesAsMargins",
     "<fo:block>x</fo:block><fo:block space-before=\"6pt\" space-after.optimum=\"12pt\">W</fo:block>", "W",
     "margin-top:0.5em;margin-bottom:1em"},
    {"LengthsInOwnEm", "<fo:block>x</fo:block><fo:block font-size=\"24pt\" space-before=\"12pt\">W</fo:block>", "W",
     "font-size:2em;margin-top:0.5em"},
    {"AbsoluteBeatsRelative",
     "<fo:block start-indent=\"2em\" padding-left=\"12pt\" padding-start=\"24pt\">W</fo:block>", "W",
     "margin-left:1em;padding-left:1em"},
    {"OutdentBackToTheBodyEdge",
     "<fo:block start-indent=\"4pc\"><fo:block start-indent=\"0pt\">W</fo:block>x</fo:block>", "W", "margin-left:-4em"},
    {"OutdentNeverPastTheBodyEdge",
     "<fo:block start-indent=\"2pc\"><fo:block start-indent=\"0pt\" padding-start=\"1pc\">W</fo:block>x</fo:block>",
     "W", "margin-left:-2em;padding-left:1em"},
    {"PaddingNeverPushesOffScreen", "<fo:block padding-start=\"12pt\">W</fo:block>", "W", "padding-left:1em"},
    {"ShorthandLosesToExplicit", "<fo:block padding=\"24pt\" padding-top=\"12pt\">W</fo:block>", "W",
     "padding-top:1em;padding-bottom:2em;padding-left:2em;padding-right:2em"},
    {"BorderShorthand", "<fo:block border=\"0.5pt solid #ff0000\">W</fo:block>", "W",
     "border-top:1px solid #ff0000;border-bottom:1px solid #ff0000;border-left:1px solid #ff0000;border-right:1px "
     "solid #ff0000"},
    {"JustifiedText", "<fo:block text-align=\"justify\">W</fo:block>", "W", "text-align:justify"},
    {"StartIsLeftEndIsRight", "<fo:block text-align=\"end\">W</fo:block>", "W", "text-align:right"},
    {"RightToLeftStartIsRight", "<fo:block writing-mode=\"rl-tb\">W</fo:block>", "W", "text-align:right;direction:rtl"},
    {"SpaceDiscardedAtFileStart", "<fo:block space-before=\"6pt\" space-after=\"6pt\">W</fo:block>", "W",
     "margin-bottom:0.5em"},
    {"SpaceDiscardedAtCellStart",
     "<fo:block>x</fo:block><fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block "
     "space-before=\"6pt\">W</fo:block>"
     "<fo:block space-before=\"6pt\">V</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     "W", ""},
    {"SpaceKeptAfterCellContent",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>x</fo:block>"
     "<fo:block space-before=\"6pt\">W</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     "W", "margin-top:0.5em"},
    {"HigherPrecedenceBeforeWins",
     "<fo:block space-after=\"6pt\" space-after.precedence=\"2\">x</fo:block><fo:block "
     "space-before=\"24pt\">W</fo:block>",
     "W", ""},
    {"ForcedSpacesAdd",
     "<fo:block space-after=\"6pt\" space-after.precedence=\"force\">x</fo:block>"
     "<fo:block space-before=\"6pt\" space-before.precedence=\"force\">W</fo:block>",
     "W", "margin-top:1em"},
    {"PrecedenceIsAnExpression",
     "<fo:block space-after=\"6pt\" space-after.precedence=\"1 + 1\">x</fo:block>"
     "<fo:block space-before=\"24pt\" space-before.precedence=\"1\">W</fo:block>",
     "W", ""},
    {"EqualPrecedenceLeavesTheLargerToCss",
     "<fo:block space-after=\"6pt\">x</fo:block><fo:block space-before=\"24pt\">W</fo:block>", "W", "margin-top:2em"},
    {"RetainedSpaceKept", "<fo:block space-before=\"6pt\" space-before.conditionality=\"retain\">W</fo:block>", "W",
     "margin-top:0.5em"},
    {"SpaceDiscardedAfterPageBreak",
     "<fo:block>x</fo:block><fo:block break-before=\"page\" space-before=\"6pt\">W</fo:block>", "W",
     "page-break-before:always"},
    {"BlockContainerWidthAsMaxWidth",
     "<fo:block-container width=\"50%\" height=\"3in\" "
     "absolute-position=\"absolute\"><fo:block>W</fo:block></fo:block-container>",
     "W", ""},
    {"TextIndent", "<fo:block text-indent=\"24pt\">W</fo:block>", "W", "text-indent:2em"},
    {"Colors", "<fo:block color=\"rgb(255,0,0)\" background-color=\"#00f\">W</fo:block>", "W",
     "color:#ff0000;background-color:#0000ff"},
    {"UnitlessLineHeight", "<fo:block line-height=\"18pt\">W</fo:block>", "W", "line-height:1.5"},
    {"Decoration", "<fo:block>a <fo:inline text-decoration=\"underline\">W</fo:inline></fo:block>", "W",
     "text-decoration:underline"},
    {"Superscript", "<fo:block>a <fo:inline baseline-shift=\"super\">W</fo:inline></fo:block>", "W",
     "vertical-align:super;line-height:0"},
    {"BreaksAndKeeps", "<fo:block break-before=\"page\" keep-with-next.within-page=\"always\">W</fo:block>", "W",
     "page-break-before:always;page-break-after:avoid"},
    {"PageBreakShorthand", "<fo:block page-break-inside=\"avoid\">W</fo:block>", "W", "page-break-inside:avoid"},
    // A listing's lines hang under their start; one that holds a block keeps its text as it is.
    {"ListingLineHangs",
     "<fo:block white-space-collapse=\"false\" linefeed-treatment=\"preserve\" "
     "white-space-treatment=\"preserve\">W</fo:block>",
     "W", "display:inline-block;max-width:100%;text-indent:-1.8em"},
    {"PreservedWhiteSpace",
     "<fo:block white-space-collapse=\"false\" linefeed-treatment=\"preserve\" "
     "white-space-treatment=\"preserve\">W<fo:block>x</fo:block></fo:block>",
     "W", "white-space:pre-wrap;word-wrap:break-word"},
    {"NoWrap", "<fo:block wrap-option=\"no-wrap\">W</fo:block>", "W", "white-space:nowrap"},
    {"InheritedNotRepeated", "<fo:block font-weight=\"bold\"><fo:block>W</fo:block></fo:block>", "W", ""},
    {"UnknownValuesIgnored", "<fo:block font-size=\"huge\" color=\"nocolor\" space-before=\"x\">W</fo:block>", "W", ""},
    {"FromParentFunction",
     "<fo:block font-size=\"20pt\"><fo:block font-size=\"from-parent(font-size) * 0.5\">W</fo:block></fo:block>", "W",
     "font-size:0.5em"},
    {"BlockInsideInlineInheritsInline",
     "<fo:block>x <fo:inline font-style=\"italic\">i<fo:block>W</fo:block></fo:inline></fo:block>", "W",
     "font-style:italic"},
    // A repeat of an element (the same values, the same parent) in a box that differs
    // has CSS of its own: a link out of the book, a space resolved against the one before.
    {"RepeatedLinkOutOfTheBookBreaksWords",
     "<fo:block id=\"t\">a <fo:basic-link internal-destination=\"t\" color=\"blue\">x</fo:basic-link> "
     "<fo:basic-link external-destination=\"url(http://example.org/)\" color=\"blue\">W</fo:basic-link></fo:block>",
     "W", "color:#0000ff;word-wrap:break-word"},
    {"RepeatedSpaceResolvedAgainstItsOwnNeighbour",
     "<fo:block space-after=\"6pt\" space-after.precedence=\"2\">x</fo:block><fo:block "
     "space-before=\"24pt\">y</fo:block>"
     "<fo:block space-before=\"24pt\">W</fo:block>",
     "W", "margin-top:2em"},
    {"RepeatedSpaceKeptAfterCellStart",
     "<fo:block>x</fo:block><fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block "
     "space-before=\"6pt\">y</fo:block>"
     "<fo:block space-before=\"6pt\">W</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     "W", "margin-top:0.5em"},
    {"ReferenceAreaResetsIndent",
     "<fo:block start-indent=\"2em\"><fo:block-container><fo:block "
     "start-indent=\"1em\">W</fo:block></fo:block-container></fo:block>",
     "W", "margin-left:1em"},
};

// The empty body is enough: the base class supplies GetParam(), and the template argument ties the
// fixture to rows of StyleCase.
class Style : public testing::TestWithParam<StyleCase> {};

// The comparison is of whole strings, so a declaration that is extra, missing or in another order
// fails too. The rendered body is printed on failure to show which element the word ended up in.
TEST_P(Style, DeclarationsOfTheMarkedWord)
{
    const StyleCase& c = GetParam();
    std::string xhtml = renderFlow(c.flow);
    EXPECT_EQ(styleOfWord(xhtml, c.word), c.declarations) << bodyOf(xhtml);
}

// Naming tests after the row makes a failure readable and lets one case be selected with a filter.
// GoogleTest accepts only unique names made of letters, digits and underscores here, so row names
// must follow that rule.
INSTANTIATE_TEST_SUITE_P(Renderer, Style, testing::ValuesIn(kStyles),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

// The body width that percentages refer to: the page less its side margins and the body
// region's, the margin shorthand giving each side as CSS does.
TEST(PageGeometry, BodyWidthFromThePageMaster)
{
    // The strings fill PageMasterLengths by position, so reordering its fields would silently
    // change these cases. A four-value margin runs top, right, bottom, left: 8.5 - 1 - 2 = 5.5. A
    // single side overrides the shorthand: 8.5 - 0.5 - 1 = 7. An empty or "auto" width falls back
    // to 8.5in, and a margin of 10% counts as nothing.
    const struct {
        HTML::PageMasterLengths lengths;
        double inches;
    } cases[] = {
        {{"8.5in", "1in", "", "", "", "", ""}, 6.5},
        {{"8.5in", "0.5in 1in", "", "", "", "", ""}, 6.5},
        {{"8.5in", "0.5in 1in 0.5in 2in", "", "", "", "", ""}, 5.5},
        {{"8.5in", "1in", "0.5in", "", "", "", ""}, 7},
        {{"", "", "", "", "0 0.25in", "", "1in"}, 7.25},
        {{"auto", "10%", "", "", "", "", ""}, 8.5},
    };
    // Expected widths are written in inches for easy checking by hand and converted here, since
    // bodyWidthOf answers in points: 6.5in is 468.
    for (const auto& c : cases)
        EXPECT_NEAR(HTML::bodyWidthOf(c.lengths), c.inches * 72, 1e-9)
            << c.lengths.margin << " " << c.lengths.bodyMargin;
}

TEST(StyleSheet, KeepTogetherOnlyForShortBoxes)
{
    // Nine hundred characters is simply well past the limit on what counts as short, and "short"
    // well within it. The test does not pin down the exact limit.
    std::string text(900, 'x');
    std::string xhtml = renderFlow("<fo:block keep-together.within-page=\"always\" color=\"red\">" + text +
                                   "</fo:block><fo:block keep-together.within-page=\"always\">short</fo:block>");
    // The color shows that the long block still gets its other declarations when the keep is
    // dropped.
    EXPECT_EQ(styleOfWord(xhtml, "xxxx"), "color:#ff0000");
    EXPECT_EQ(styleOfWord(xhtml, "short"), "page-break-inside:avoid");
}

TEST(StyleSheet, KeepTogetherOnlyForShortBoxesWhenTheyRepeatALongOne)
{
    // Both blocks have identical attributes and the same parent, and the long one comes first. If
    // the result for the first were reused for the second, the short block would lose its
    // page-break-inside, so the length of the content has to be part of the decision.
    const std::string keep = "<fo:block keep-together.within-page=\"always\">";
    std::string xhtml = renderFlow(keep + std::string(900, 'x') + "</fo:block>" + keep + "short</fo:block>");
    EXPECT_EQ(styleOfWord(xhtml, "xxxx"), "");
    EXPECT_EQ(styleOfWord(xhtml, "short"), "page-break-inside:avoid");
}

TEST(StyleSheet, RepeatedCellsShowTheirOwnColumnsBackground)
{
    // In the second row, the first cell repeats the first row's second (the same values, a
    // row of the same values, content before it): only its column tells them apart.
    std::string xhtml = renderFlow(
        "<fo:table><fo:table-column/><fo:table-column background-color=\"#ff0000\"/><fo:table-body>"
        "<fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell><fo:table-cell><fo:block>b</fo:block>"
        "</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell><fo:block>c</fo:block></fo:table-cell>"
        "<fo:table-cell><fo:block>d</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>");
    // The match spans the whole second row, so it checks both cells at once: "c" must have no
    // class although it resembles "b", and "d" must share class c1 with "b", the cell above it in
    // the red column.
    EXPECT_NE(bodyOf(xhtml).find("<tr><td><p>c</p></td><td class=\"c1\"><p>d</p></td></tr>"), std::string::npos)
        << bodyOf(xhtml);
}

TEST(StyleSheet, OneClassPerDistinctDeclarationSet)
{
    // Three blocks but two distinct declaration sets: the bold pair has to share a class.
    std::string xhtml =
        renderFlow("<fo:block font-weight=\"bold\">a</fo:block><fo:block font-weight=\"bold\">b</fo:block>"
                   "<fo:block font-style=\"italic\">c</fo:block>");
    // Classes are numbered in order of first use, so bold is c1 and italic is c2.
    EXPECT_NE(xhtml.find(".c1{font-weight:bold}"), std::string::npos);
    EXPECT_NE(xhtml.find(".c2{font-style:italic}"), std::string::npos);
    // A third class would mean that the second bold block got a rule of its own instead of reusing
    // the first.
    EXPECT_EQ(xhtml.find(".c3"), std::string::npos);
    EXPECT_NE(bodyOf(xhtml).find("<p class=\"c1\">a</p><p class=\"c1\">b</p>"), std::string::npos);
}

TEST(StyleSheet, BodyCarriesTheFlowsInheritedProperties)
{
    // The properties sit on fo:root, above the flow, so they reach the body rule by inheritance.
    // The block repeats the root's 10pt explicitly, which is a ratio of 1 and needs no
    // declaration.
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" font-size=\"10pt\" text-align=\"justify\" "
        "font-family=\"sans-serif\"><fo:page-sequence><fo:flow><fo:block font-size=\"10pt\">x</fo:block>"
        "</fo:flow></fo:page-sequence></fo:root>";
    std::string xhtml = renderDocument(fo);
    EXPECT_NE(xhtml.find("body{font-family:sans-serif;text-align:justify}"), std::string::npos) << xhtml;
    // The search covers the entire output, so it rules out a font size on the body as well as one
    // on the paragraph.
    EXPECT_EQ(xhtml.find("font-size"), std::string::npos) << "the body size is the reader's 1em";
}

TEST(StyleSheet, OnlyConservativeCss)
{
    // A percentage width, a relative font size and a percentage indent are the inputs most likely
    // to tempt a renderer into newer CSS. They have to be resolved to plain values instead.
    std::string xhtml = renderFlow("<fo:block width=\"50%\" font-size=\"larger\" start-indent=\"10%\">x</fo:block>");
    // The search runs over the whole document, markup included. The opening parenthesis in "min("
    // and "max(" keeps ordinary property names such as max-width from matching.
    for (const char* forbidden : {"calc(", "min(", "max(", "vw", "flex", "@media"})
        EXPECT_EQ(xhtml.find(forbidden), std::string::npos) << forbidden;
}

}  // namespace

namespace {

// Numbers written into CSS: plain CSS 2.1 decimals for any double a hostile document can
// produce, never an exponent, "inf", "nan" or a stray byte.
TEST(CssNumber, AnyDoubleIsAPlainDecimal)
{
    // Values are rounded to four decimals, so 1.23456 becomes 1.2346 and 0.00004 becomes 0. A
    // negative value that rounds to zero loses its sign, so "-0" is not written. Infinities and
    // NaN have no CSS spelling and also become 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {1.23456, "1.2346"},
        {0.00004, "0"},
        {-0.00004, "0"},
        {-0.0, "0"},
        {1e-300, "0"},
        {std::numeric_limits<double>::denorm_min(), "0"},
        {123456789.5, "123456789.5"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        std::string out;
        HTML::appendNumber(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
    // Huge finite values are written out in full. The pattern allows 301 to 309 digits: 1e300 has
    // 301 and the largest double has 309. No fraction is expected, as doubles of this size are
    // whole numbers. Any fixed buffer in the formatter has to be large enough for this.
    for (double huge :
         {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e300, 9.999999999e307}) {
        std::string out;
        HTML::appendNumber(out, huge);
        EXPECT_TRUE(std::regex_match(out, std::regex("-?[1-9][0-9]{300,308}"))) << out;
    }
}

// Four decimals as to_chars rounds them (correctly, from the exact binary value), zeros and
// a bare point trimmed: around every rounding tie, at both ends of the integer range the
// short path takes and past it, and over many random values of every size.
TEST(CssNumber, FourDecimalsAsToCharsRoundsThem)
{
    // The reference version. Values that would round to zero are replaced by a positive 0 first,
    // otherwise -0.00004 would print as "-0.0000" and end up as "-0".
    auto expected = [](double v) {
        if (!std::isfinite(v) || std::abs(v) < 0.00005) v = 0;
        // The longest fixed form has a sign, 309 digits, a point and four decimals, 315 characters
        // in all, so to_chars cannot run out of room.
        char buffer[400];
        auto n = static_cast<std::size_t>(
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 4).ptr - buffer);
        while (n > 0 && buffer[n - 1] == '0') --n;
        // The zero loop stops at the point, so zeros of the whole part survive: "100.0000" shrinks
        // to "100." and then loses the point to become "100". Trimming the point inside the loop
        // would turn it into "1".
        if (n > 0 && buffer[n - 1] == '.') --n;
        return std::string(buffer, n);
    };
    // 0.03125 is exactly representable, so it is a true tie at the fifth decimal. 214748.3647 and
    // 214748.3648 times 10000 are 2147483647 and 2147483648, the last value that fits a signed
    // 32-bit integer and the first that does not.
    std::vector<double> values = {0.03125,      0.00005,     0.00015,     1.00005,      -0.00005,     -0.00015,
                                  214748.36475, 214748.3647, 214748.3648, -214748.3648, 214748.36485, 1.0 / 3,
                                  2.0 / 3,      0.1 + 0.2,   12.5,        100,          1e5,          1234567.25,
                                  0.99995,      9.99995,     -0.99995};
    for (int i = -20000; i <= 20000; ++i) {
        // Every tie of the fifth decimal near zero, and its neighbours.
        const double tie = (i + 0.5) / 10000;
        // Most of these ties have no exact binary form, so the double lies slightly to one side,
        // and that side decides the last digit. Scaling by 10000 and rounding can lose this, which
        // is why the values next to the tie are tried as well.
        values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1.0)});
    }
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(5);
    for (int i = 0; i < 200000; ++i) {
        // The exponent runs from -5 to 6, so the values cover those that round to zero as well as
        // those beyond 214748.3648. The cast comes before the subtraction because 0 - 5 in the
        // generator's unsigned type would wrap around.
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 12) - 5);
        values.push_back((static_cast<double>(random() % 2000001) - 1000000) / 1000000 * magnitude);
    }
    for (double v : values) {
        std::string out;
        HTML::appendNumber(out, v);
        // Stops at the first mismatch instead of reporting thousands. Seventeen significant digits
        // identify a double exactly, so the printed value can be pasted back as a test case.
        ASSERT_EQ(out, expected(v)) << std::setprecision(17) << v;
    }
}

// Words joined by single spaces, escaped, up to the first other white space or a space
// before white space or the end: over random texts of every length around the sixteen
// bytes the fast path takes at a time, the stop anywhere in or after such a block.
TEST(HtmlText, EscapedWordsStopWhereTheWhiteSpaceNeedsALook)
{
    // The byte-by-byte reference version. It appends the escaped text to out and returns how many
    // input bytes it consumed, which differs from the number written: '&' counts as one but adds
    // five.
    auto expected = [](std::string_view text, std::string& out) {
        auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            // A space is taken only if a non-white character follows. "a b" is consumed whole,
            // while "a  b" and "a " both stop at 1 with the space left for the caller. Tabs and
            // line ends stop the scan wherever they are.
            if (c == ' ' && i + 1 < text.size() && !white(text[i + 1])) {
                out += ' ';
                continue;
            }
            if (white(c)) break;
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        }
        return i;
    };
    // The doubled space makes runs and trailing spaces more frequent. The two bytes of an accented
    // letter are drawn independently, so they also occur alone and must be copied unchanged, as
    // must both kinds of quote.
    const std::string alphabet = "abcdefgh  \t\n\r&<>\xC3\xA9\"'";
    std::mt19937 random(3);
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 69, covering empty text, text shorter than one block, and up to
        // four full blocks with a remainder.
        std::string text(random() % 70, 'x');
        // Mostly plain words, so that whole blocks pass.
        for (char& c : text) c = random() % 4 == 0 ? alphabet[random() % alphabet.size()] : 'a' + random() % 26;
        // Both strings start with an unescaped "<" to show that the function appends: what is
        // already in the output must be neither overwritten nor escaped.
        std::string out = "<", want = "<";
        const std::size_t taken = HTML::appendEscapedWords(out, text);
        // This call also fills want, so it has to come before the comparison of the two outputs.
        ASSERT_EQ(taken, expected(text, want)) << text;
        ASSERT_EQ(out, want) << text;
    }
}

TEST(CssNumber, HostileLengthsKeepTheStyleSheetValid)
{
    // 1e307 still fits in a double, but multiplying it by itself overflows to infinity. The tiny
    // value, 1e-401, is below the smallest double and underflows to zero.
    const std::string huge = "1" + std::string(307, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string values[] = {huge + "pt", "-" + huge + "pt", huge + "pt * " + huge, tiny + "pt", huge + "%",
                                  huge + "em", "1pt div 0",       "0pt div 0",           huge,        "-" + huge};
    const char* properties[] = {"margin-left",    "font-size", "line-height",  "space-before",
                                "text-indent",    "padding",   "border-width", "font-weight",
                                "baseline-shift", "width",     "start-indent", "letter-spacing"};
    // Captures a property name and its value up to the next semicolon or closing brace, which is
    // enough to split the generated rules without a CSS parser.
    const std::regex declaration("([a-z-]+):([^;}]*)");
    // Each word of a value: a decimal with a unit, a colour or a keyword.
    const std::regex css21Word("-?[0-9]+(\\.[0-9]+)?(em|px|%)?|#[0-9a-f]{3,6}|[a-z][a-z-]*");
    for (const std::string& value : values) {
        std::string flow;
        for (const char* p : properties) {
            // The attribute goes on a block and on an inline, since they may be styled
            // differently. The solid border style is there because a border width has no effect
            // while the style is none.
            std::string attribute = std::string(p) + "=\"" + value + "\"";
            flow += "<fo:block border-style=\"solid\" " + attribute + ">x<fo:inline " + attribute +
                    ">y</fo:inline>"
                    "<fo:external-graphic src=\"url(a.png)\" content-width=\"" +
                    value +
                    "\"/>"
                    "<fo:leader leader-pattern=\"rule\" leader-length=\"" +
                    value + "\" rule-thickness=\"" + value + "\"/></fo:block>";
        }
        // The same value also lands in column repeats and spans, which are counts rather than
        // lengths. An enormous count must neither produce that many columns nor make the markup
        // invalid.
        flow += "<fo:table width=\"" + value + "\"><fo:table-column column-width=\"" + value +
                "\" number-columns-repeated=\"" + value +
                "\"/><fo:table-body><fo:table-row><fo:table-cell number-columns-spanned=\"" + value +
                "\" number-rows-spanned=\"" + value +
                "\"><fo:block>z</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"
                "<fo:list-block provisional-distance-between-starts=\"" +
                value +
                "\"><fo:list-item><fo:list-item-label "
                "end-indent=\"label-end()\"><fo:block>1</fo:block></fo:list-item-label><fo:list-item-body "
                "start-indent=\"body-start()\">"
                "<fo:block>b</fo:block></fo:list-item-body></fo:list-item></fo:list-block>";
        std::string xhtml = renderFlow(flow);
        ASSERT_TRUE(isWellFormed(xhtml)) << value;
        EXPECT_EQ(xhtml.find('\0'), std::string::npos) << value;
        // The assertion on from has to precede substr, which throws if the start position is npos.
        std::size_t from = xhtml.find("<style"), to = xhtml.find("</style>");
        ASSERT_NE(from, std::string::npos);
        std::string css = xhtml.substr(from, to - from);
        // A value such as "1px solid #ff0000" is checked word by word. An exponent as in 1e307
        // fails the pattern, but "inf" and "nan" look like keywords to it, so they are refused by
        // name.
        for (std::sregex_iterator d(css.begin(), css.end(), declaration), end; d != end; ++d) {
            std::istringstream words((*d)[2].str());
            for (std::string word; words >> word;)
                EXPECT_TRUE(std::regex_match(word, css21Word) && word != "inf" && word != "nan")
                    << value << ": " << (*d)[0].str();
        }
    }
}

}  // namespace
