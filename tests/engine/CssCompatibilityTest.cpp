/*
 * Feeds small style sheets to adobeCssProblems and checks the warnings it returns, one for each
 * kind of rejected construct however often that occurs. A table of cases gives the style sheet and
 * the expected constructs, and a single parameterized test compares them by position.
 */
#include "engine/CssCompatibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

struct CssCase {
    const char* name;
    const char* css;
    // An empty list means the style sheet must give no warning. An entry may leave out the line
    // number where the case is not about it.
    std::vector<std::string> constructs;  // in the order of the warnings, with the first line
};

class CssCompatibilityTest : public ::testing::TestWithParam<CssCase> {};

TEST_P(CssCompatibilityTest, WarnsOncePerConstructAdobeRejects)
{
    const std::vector<std::string> problems = adobeCssProblems(GetParam().css);
    // Stops the test on a count mismatch, because the loop below indexes constructs by the
    // position of the warning.
    ASSERT_EQ(problems.size(), GetParam().constructs.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find("uses " + GetParam().constructs[i]), std::string::npos) << problems[i];
        EXPECT_NE(problems[i].find("Adobe's reading engine rejects"), std::string::npos) << problems[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, CssCompatibilityTest,
    ::testing::Values(
        CssCase{"Css21",
                "p { margin: 0 0 1em; min-width: 10px; max-height: 50%; font: 12pt serif }\n"
                "a:hover, h1:first-child { color: #f00 } div { width: 10vwx; height: 3em }",
                {}},
        CssCase{"DisplayFlex", "div { display: flex }", {"flexbox (first on line 1)"}},
        CssCase{"DisplayInlineFlex", "\n\nspan{display:inline-flex;}", {"flexbox (first on line 3)"}},
        CssCase{"PrefixedFlex", "div { display: -webkit-flex }", {"flexbox"}},
        CssCase{"FlexProperties", "div { flex-direction: row }\nb { flex: 1 }", {"flexbox (first on line 1)"}},
        CssCase{"Calc", "p { width: calc(100% - 2em) }", {"calc() (first on line 1)"}},
        CssCase{"PrefixedCalc", "p { width: -webkit-calc(100% - 2em) }", {"calc()"}},
        CssCase{"MinMaxClamp",
                "p { width: min(1em, 2px) }\np { width: max(1em, 2px); font-size: clamp(1em, 2vw, 3em) }",
                {"min() (first on line 1)", "max() (first on line 2)", "clamp() (first on line 2)",
                 "viewport units (vw, vh, vmin, vmax) (first on line 2)"}},
        CssCase{"ViewportUnits",
                "img { max-height: 95vh }\nimg { width: 50VW; height: .5vmin; margin: 1vmax }",
                {"viewport units (vw, vh, vmin, vmax) (first on line 1)"}},
        CssCase{
            "Media", "@media screen and (min-width: 600px) { p { margin: 0 } }", {"@media queries (first on line 1)"}},
        CssCase{"EverythingOnce",
                "@media print { div { display: flex; width: calc(1px + 1vw) } }\n@MEDIA all {}",
                {"flexbox", "calc()", "viewport units", "@media queries (first on line 1)"}},
        CssCase{"CommentsAndStrings",
                "/* display: flex; width: calc(1px) @media */ p::before { content: \"calc( 10vw @media\" }\n"
                "q { quotes: '\\'min(' '3vh' }",
                {}},
        CssCase{"Unterminated", "p { width: calc(1px /* never closed", {"calc()"}}),
    [](const ::testing::TestParamInfo<CssCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace EPUB::engine
