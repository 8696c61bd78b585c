// A listing's lines as elements of their own: the text and ids unchanged, the linefeeds between lines.
#include "output/ListingLines.h"

#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char* name;
    const char* content;
    // "<L>" standing for a line's start tag, within "<B>...</span>", the listing's; the
    // content itself when it is left alone
    const char* expected;
    bool split;
};

const LinesCase kLinesCases[] = {
    {"LeadingSpacesStayInTheirLine", "a  b\n  c", "<L>a  b</span>\n<L>  c</span>", true},
    {"BlankAndLastLinefeedsMakeNoLine", "a\n\nb\n", "<L>a</span>\n\n<L>b</span>\n", true},
    {"InlineAcrossALinefeedOpensAgainWithoutItsId", "x<span class=\"c2\" id=\"k\">y\nz</span>w",
     "<L>x<span class=\"c2\" id=\"k\">y</span></span>\n<L><span class=\"c2\">z</span>w</span>", true},
    {"InlineAtALineStartIsInItsLine", "a\n<a href=\"#t\">b</a>", "<L>a</span>\n<L><a href=\"#t\">b</a></span>", true},
    {"EmptyAnchorKeepsItsLine", "a\n<span id=\"m\"></span>\nb",
     "<L>a</span>\n<L><span id=\"m\"></span></span>\n<L>b</span>", true},
    {"ImageAndBreakAreContent", "<img src=\"i.png\" alt=\"\"/>\n<br/>",
     "<L><img src=\"i.png\" alt=\"\"/></span>\n<L><br/></span>", true},
    {"BlockInsideIsLeftAlone", "a\n<div>b</div>", "a\n<div>b</div>", false},
};

class ListingLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(ListingLinesTest, Splits)
{
    const LinesCase& c = GetParam();
    std::string html = std::string("<p>") + c.content;
    EXPECT_EQ(HTML::splitListingLines(html, 3, "<B>", "<L>"), c.split);
    EXPECT_EQ(html, std::string("<p>") + (c.split ? "<B>" + std::string(c.expected) + "</span>" : c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListingLinesTest, testing::ValuesIn(kLinesCases),
                         [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

}  // namespace
