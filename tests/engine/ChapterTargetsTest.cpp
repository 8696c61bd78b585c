/*
 * Plans the chapters of a small document and checks two results drawn from that plan and the
 * bookmark index: the navigation target of each bookmark, and the recorded locations of ids. The
 * bookmarks cover a page-sequence's id, a block that starts a chapter, inline ids inside a chapter
 * or before the first one, and an id found nowhere in the flows.
 */
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterNames.h"
#include "engine/ChapterPlan.h"
#include "engine/ChapterTargets.h"
#include "engine/FoTree.h"

#include <gtest/gtest.h>

#include <string>

namespace EPUB::engine {
namespace {

using testing::bookmark;
using testing::foBook;
using testing::pageSequence;

TEST(ChapterTargetsTest, NavigationPointsAtTheFileOrIntoIt)
{
    testing::ParsedFo fo(foBook(
        bookmark("ps") + bookmark("a", bookmark("in")) + bookmark("../odd") + bookmark("front") + bookmark("gone"),
        pageSequence("<fo:block>front <fo:inline id=\"front\">matter</fo:inline></fo:block>") +
            pageSequence("<fo:block>start <fo:inline id=\"../odd\">odd</fo:inline></fo:block>"
                         "<fo:block id=\"a\">one <fo:inline id=\"in\">two</fo:inline></fo:block>",
                         "id=\"ps\"")));
    BookmarkIndex bookmarks(firstChildNamed(fo.root(), "bookmark-tree"));
    ChapterPlan plan = planChapters(pageSequencesOf(fo.root()), bookmarks);
    auto targets = navigationTargets(plan, bookmarks);
    const std::string front(frontFileName());
    EXPECT_EQ(targets.at("ps"), "ps.html");
    EXPECT_EQ(targets.at("a"), "a.html");
    EXPECT_EQ(targets.at("in"), "a.html#in");
    // This inline stands before block "a", so it belongs to the file the page-sequence starts. The
    // fragment is the id as xhtmlId() writes it, not the raw id.
    EXPECT_EQ(targets.at("../odd"), "ps.html#" + HTML::xhtmlId("../odd"));
    EXPECT_EQ(targets.at("front"), front + "#front");
    EXPECT_EQ(targets.count("gone"), 0u);

    auto locations = Core::makeObject<HTML::IdLocations>();
    recordIdLocations(plan, bookmarks, *locations);
    EXPECT_EQ(*locations->fileOf("in"), "a.html");
    EXPECT_EQ(*locations->fileOf("front"), front);
    // The page-sequence itself is not rendered, so nothing may link to it.
    EXPECT_EQ(locations->fileOf("ps"), nullptr);
    // Its chapter still has the depth of its bookmark, for the heading that opens it.
    EXPECT_EQ(locations->bookmarkDepth,
              (std::unordered_map<std::string, int>{{"ps", 1}, {"a", 1}, {"in", 2}, {"../odd", 1}, {"front", 1}}));
    // Only files opened by a bookmark's own target have a title here: "in" and "../odd" lead
    // inside a file, and no bookmark opens the front file.
    EXPECT_EQ(locations->titleOfFile,
              (std::unordered_map<std::string, std::string>{{"ps.html", "Title ps"}, {"a.html", "Title a"}}));
}

}  // namespace
}  // namespace EPUB::engine
