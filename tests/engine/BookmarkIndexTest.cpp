#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/FoTree.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(BookmarkIndexTest, NoTreeGivesAnEmptyIndex)
{
    BookmarkIndex index(nullptr);
    EXPECT_FALSE(index.isDestination("a"));
    EXPECT_EQ(index.bookmarkCount(), 0);
}

}  // namespace
}  // namespace EPUB::engine
