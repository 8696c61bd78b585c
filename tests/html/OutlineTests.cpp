// The structure a screen reader announces: heading levels from the bookmarks, lists, header
// cells.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string_view>

using namespace HtmlTest;

namespace {

// The heading tags of the body in order, "h1 h2 h2".
std::string headingLevels(const std::string& body)
{
    std::string levels;
    static const std::regex heading("<h([1-6])[ >]");
    for (std::sregex_iterator i(body.begin(), body.end(), heading), end; i != end; ++i)
        levels += (levels.empty() ? "h" : " h") + (*i)[1].str();
    return levels;
}

struct OutlineCase {
    const char* name;
    const char* chapterId;
    std::vector<std::pair<std::string, int>> depths;  // bookmark targets and their depths
    const char* flow;
    const char* levels;
};

const char* kBig = "font-size=\"24pt\" font-weight=\"bold\"";

class Outline : public testing::TestWithParam<OutlineCase> {};

TEST_P(Outline, HeadingLevelsFollowTheBookmarksAndNeverSkip)
{
    const OutlineCase& c = GetParam();
    HTML::HtmlOuptSettings settings;
    settings.chapterId = c.chapterId;
    settings.idLocations = Core::makeObject<HTML::IdLocations>();
    for (const auto& [id, depth] : c.depths) settings.idLocations->bookmarkDepth[id] = depth;
    std::string xhtml = renderFlow(c.flow, settings);
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    EXPECT_EQ(headingLevels(bodyOf(xhtml)), c.levels) << bodyOf(xhtml);
}

std::string big(const char* text) { return std::string("<fo:block ") + kBig + ">" + text + "</fo:block>"; }

const std::string kTitlePage = "<fo:block id=\"book\"><fo:block>" + big("The Book") + "</fo:block>" +
                               big("Ann Author") + "<fo:block>Copyright</fo:block>" + big("Verso") + "</fo:block>";
const std::string kSection = "<fo:block id=\"s\"><fo:block>3.1 A plain title</fo:block><fo:block>text</fo:block>" +
                             big("Big inside") + "</fo:block>" + big("After");
const std::string kDeep = "<fo:block id=\"d\"><fo:block>Deep</fo:block>" + big("Deeper") + "</fo:block>";
// 2.4 and 1.73 times the body's 12pt: h1 and h3 by size.
const std::string kFront = "<fo:block font-size=\"28.8pt\" font-weight=\"bold\">Front</fo:block>"
                           "<fo:block font-size=\"20.8pt\" font-weight=\"bold\">Smaller</fo:block>"
                           "<fo:block font-size=\"28.8pt\" font-weight=\"bold\">Front again</fo:block>";

INSTANTIATE_TEST_SUITE_P(
    Renderer, Outline,
    testing::Values(
        // Author lines and the verso are headings one level below the book's title.
        OutlineCase{"TitlePage", "book", {{"book", 1}}, kTitlePage.c_str(), "h1 h2 h2"},
        // A title at the body's size is its section's heading; a large bold line inside is
        // one level below, and so is one after the section ends.
        OutlineCase{"SectionTitleAtAnySize", "s", {{"s", 2}}, kSection.c_str(), "h2 h3 h3"},
        OutlineCase{"DeeperThanSixStaysSix", "d", {{"d", 9}}, kDeep.c_str(), "h6 h6"},
        // A page-sequence's chapter has no element with its id: its first text is its title.
        OutlineCase{
            "ChapterWithoutItsElement", "ps", {{"ps", 1}}, "<fo:block>Plain</fo:block><fo:block>x</fo:block>", "h1"},
        // Outside every section the size decides, one level below the heading before at most.
        OutlineCase{"NoSectionsSizeRule", "", {}, kFront.c_str(), "h1 h2 h1"}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

struct ListCase {
    const char* name;
    std::vector<const char*> labels;
    const char* tag;
};

class Lists : public testing::TestWithParam<ListCase> {};

TEST_P(Lists, ListBlocksAreListsWithTheirLabelsKept)
{
    const ListCase& c = GetParam();
    std::string flow = "<fo:list-block>";
    for (const char* label : c.labels)
        flow += std::string("<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>") + label +
                "</fo:block></fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>item"
                "</fo:block></fo:list-item-body></fo:list-item>";
    flow += "</fo:list-block>";
    std::string xhtml = renderFlow(flow);
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    std::string body = bodyOf(xhtml);
    EXPECT_EQ(body.rfind(std::string("<") + c.tag + ">", 0), 0u) << body;
    // An item is an li, or in a term list a dt (with its dd).
    const bool terms = std::string_view(c.tag) == "dl";
    const std::string item = terms ? "<dt" : "<li";
    std::size_t items = 0;
    for (std::size_t at = body.find(item); at != std::string::npos; at = body.find(item, at + 1)) ++items;
    EXPECT_EQ(items, c.labels.size()) << body;
    if (terms) EXPECT_EQ(body.find("<li"), std::string::npos) << body;
    for (std::string_view label : c.labels)
        if (!label.empty()) EXPECT_NE(body.find(">" + std::string(label) + "</"), std::string::npos) << label;
    const bool plainLists = xhtml.find("ul,ol{margin:0;padding:0;list-style:none}") != std::string::npos;
    EXPECT_EQ(plainLists, !terms);
    EXPECT_EQ(xhtml.find("dl,dd{margin:0}") != std::string::npos, terms);
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, Lists,
    testing::Values(ListCase{"Bullets", {"•", "•"}, "ul"}, ListCase{"Numbers", {"1.", "2.", "10."}, "ol"},
                    ListCase{"LettersAndRomans", {"a)", "(b)", "iv."}, "ol"},
                    ListCase{"NumbersThenABullet", {"1.", "-"}, "ul"}, ListCase{"Terms", {"yacas", "bash"}, "dl"},
                    ListCase{"TermsWithOneLeftOut", {"yacas", "", "${HOME}"}, "dl"},
                    // A word that reads as a number among words is a word.
                    ListCase{"CommandsThatLookRoman", {"cd", "ls", "dc"}, "dl"},
                    ListCase{"TermsInOtherScripts", {"Überblick", "Δέλτα", "ソース"}, "dl"},
                    ListCase{"TermsThenABullet", {"bash", "•"}, "ul"},
                    ListCase{"TermsThenANumber", {"bash", "2."}, "ul"}, ListCase{"Dingbats", {"➢", "✓", "■"}, "ul"},
                    ListCase{"NoLabelText", {"", ""}, "ul"}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(Lists, AnEmptyListIsNoneAndOneWithAnIdKeepsAnItem)
{
    EXPECT_EQ(bodyOf(renderFlow("<fo:list-block/><fo:block>x</fo:block>")), "<p>x</p>");
    EXPECT_NE(bodyOf(renderFlow("<fo:list-block id=\"l\"/>")).find("<ul id=\"l\"><li></li></ul>"), std::string::npos);
}

TEST(HeaderCells, HeadTheirColumnsAndLookAsBefore)
{
    std::string xhtml = renderFlow(
        "<fo:table><fo:table-header><fo:table-row><fo:table-cell><fo:block>Kind</fo:block></fo:table-cell>"
        "</fo:table-row></fo:table-header><fo:table-body><fo:table-row><fo:table-cell><fo:block>Green</fo:block>"
        "</fo:table-cell></fo:table-row></fo:table-body></fo:table>");
    EXPECT_NE(bodyOf(xhtml).find("<thead><tr><th scope=\"col\"><p>Kind</p></th></tr></thead><tbody><tr><td><p>Green"),
              std::string::npos)
        << xhtml;
    EXPECT_NE(xhtml.find("th{font-weight:inherit;text-align:inherit;vertical-align:top}"), std::string::npos);
}

}  // namespace
