#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/FoTree.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace EPUB::engine {
namespace {

TEST(BookmarkIndexTest, CountsEveryBookmarkInPreOrder)
{
    // A (a) holding B (b), then C (c); a bookmark without destination; then Y (y) and a second a.
    testing::ParsedFo fo(testing::foBook(testing::bookmark("a", testing::bookmark("b")) + testing::bookmark("c") +
                                             "<fo:bookmark><fo:bookmark-title>none</fo:bookmark-title></fo:bookmark>" +
                                             testing::bookmark("y") + testing::bookmark("a"),
                                         ""));
    BookmarkIndex index(firstChildNamed(fo.root(), "bookmark-tree"));
    EXPECT_EQ(index.positionOf("a"), 0);
    EXPECT_EQ(index.positionOf("b"), 1);
    EXPECT_EQ(index.positionOf("c"), 2);
    EXPECT_EQ(index.positionOf("y"), 4);
    EXPECT_EQ(index.positionOf("zz"), -1);
    EXPECT_EQ(index.bookmarkCount(), 6);
    EXPECT_EQ(index.destinations(), (std::vector<std::string>{"a", "b", "c", "y"}));
}

// The navigation tree the package turns into the NCX: labels as plain text, destinations
// trimmed, and only bookmarks below the tree or a bookmark counted, as the chapters count them.
TEST(BookmarkIndexTest, NavigationTreeHoldsEachBookmarkOnce)
{
    testing::ParsedFo fo(R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:bookmark-tree>
  <fo:bookmark internal-destination="intro"><fo:bookmark-title>  Chapter
      <fo:inline font-style="italic">One</fo:inline> <fo:bookmark internal-destination="x"/></fo:bookmark-title>
    <fo:bookmark internal-destination=" s1 "><fo:bookmark-title>Section 1</fo:bookmark-title></fo:bookmark>
  </fo:bookmark>
  <fo:bookmark internal-destination="c2"></fo:bookmark>
</fo:bookmark-tree></fo:root>)");
    BookmarkIndex index(firstChildNamed(fo.root(), "bookmark-tree"));
    const NavigationTree& tree = index.navigation();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(std::make_tuple(tree[0].depth, tree[0].label, tree[0].destination),
              std::make_tuple(1, std::string("Chapter One"), std::string("intro")));
    EXPECT_EQ(std::make_tuple(tree[1].depth, tree[1].label, tree[1].destination),
              std::make_tuple(2, std::string("Section 1"), std::string("s1")));
    EXPECT_EQ(std::make_tuple(tree[2].depth, tree[2].label, tree[2].destination),
              std::make_tuple(1, std::string(), std::string("c2")));
    EXPECT_EQ(index.positionOf("s1"), 1);
    EXPECT_EQ(index.positionOf("x"), -1);
}

TEST(BookmarkIndexTest, NoTreeGivesAnEmptyIndex)
{
    BookmarkIndex index(nullptr);
    EXPECT_FALSE(index.isDestination("a"));
    EXPECT_EQ(index.bookmarkCount(), 0);
}

}  // namespace
}  // namespace EPUB::engine
