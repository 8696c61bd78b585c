/*
 * Counts the page numbers in a flow that mean nothing once there are no pages. Each case's flow is
 * wrapped in a page sequence, parsed, and handed to pageReferencesOf with a small map of ids to
 * output files. Two counts come back: citations standing in text outside a link, and links that
 * show only a page number and lead to a file without a title to show instead.
 */
#include "FoFixture.h"

#include "engine/PageReferences.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace EPUB::engine {
namespace {

struct PageReferenceCase {
    const char* label;
    std::string flow;
    // Written in this order in each row, so "1, 0" is one citation outside a link and no unnamed
    // link.
    int unlinked, unnamedLinks;
};

// Named by its label in test names and failures.
void PrintTo(const PageReferenceCase& c, std::ostream* os) { *os << c.label; }

class PageReferencesOf : public ::testing::TestWithParam<PageReferenceCase> {};

// "titled" lives in a file whose section has a title, which names a link that showed only a
// page number; "untitled" in one without.
TEST_P(PageReferencesOf, CountsWhatAnEbookCannotShow)
{
    const PageReferenceCase& c = GetParam();
    const testing::ParsedFo fo(testing::foBook("", testing::pageSequence(c.flow)));
    HTML::IdLocations locations;
    locations.add("titled", "a.xhtml");
    locations.add("untitled", "b.xhtml");
    // Only a.xhtml gets a title. b.xhtml has no entry here at all, which is what makes "untitled"
    // a destination without a name.
    locations.titleOfFile.emplace("a.xhtml", "Alpha");
    const PageReferences found = pageReferencesOf(fo.root(), locations);
    EXPECT_EQ(found.unlinked, c.unlinked);
    EXPECT_EQ(found.unnamedLinks, c.unnamedLinks);
}

// Cites "untitled" wherever it is used, even inside the link to "titled". That case still expects
// 0, so the link's destination decides and not the citation's ref-id.
const std::string kCite = "<fo:page-number-citation ref-id=\"untitled\"/>";

// The content goes in as markup, unescaped, so that a case can nest a citation, an inline or a
// picture in the link.
std::string link(std::string_view destination, std::string_view content)
{
    return "<fo:basic-link internal-destination=\"" + std::string(destination) + "\">" + std::string(content) +
           "</fo:basic-link>";
}

// In the contents case, the first block's second link repeats the destination of "Two" and is not
// counted. In the second block "One" leads to "titled" but the page number to "untitled", so
// nothing before it names that destination and it gives the 1. Text or a picture of the link's own
// also keeps it out of the count.
INSTANTIATE_TEST_SUITE_P(
    Flows, PageReferencesOf,
    ::testing::Values(
        PageReferenceCase{"citationInText", "<fo:block>see page " + kCite + "</fo:block>", 1, 0},
        PageReferenceCase{"citationInARunningHead",
                          "<fo:marker marker-class-name=\"h\"><fo:inline>" + kCite + "</fo:inline></fo:marker>", 0, 0},
        PageReferenceCase{"linkToATitledSection", "<fo:block>see " + link("titled", kCite) + "</fo:block>", 0, 0},
        PageReferenceCase{"linkToAnUntitledSection", "<fo:block>see " + link("untitled", kCite) + "</fo:block>", 0, 1},
        PageReferenceCase{"linkWithTextOfItsOwn",
                          "<fo:block>" + link("untitled", "<fo:inline>page </fo:inline>" + kCite) + "</fo:block>", 0,
                          0},
        PageReferenceCase{
            "linkWithAPicture",
            "<fo:block>" + link("untitled", "<fo:external-graphic src=\"x.png\"/>" + kCite) + "</fo:block>", 0, 0},
        // A table of contents line: the entry's own link, then its page number, left out.
        PageReferenceCase{"pageNumberRepeatingTheEntry",
                          "<fo:block>" + link("untitled", "Two") + "<fo:leader/>" + link("untitled", kCite) +
                              "</fo:block><fo:block>" + link("titled", "One") + link("untitled", kCite) + "</fo:block>",
                          0, 1},
        PageReferenceCase{"externalLink",
                          "<fo:block><fo:basic-link external-destination=\"url(https://example.org/)\">" + kCite +
                              "</fo:basic-link></fo:block>",
                          0, 0}),
    [](const ::testing::TestParamInfo<PageReferenceCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace EPUB::engine
