/*
 * Calls buildNavigationMap directly, without building a book, and checks the flat list of points
 * it returns. The input is a bookmark tree plus a context: the targets by destination name, the
 * file of each chapter index, a first file and, optionally, the set of files in the package. One
 * test compares each field of each point for the shared bookmarks; the parameterized one looks at
 * the sources alone, to pin down where a point goes when its own target is no use.
 */
#include "BookmarkFixture.h"

#include "package/NavigationMap.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using namespace PackageTest;

struct ExpectedPoint {
    std::string id;
    int depth;
    std::string label, src;
    int playOrder;
};

TEST(NavigationMap, MirrorsTheBookmarkTreeAndSharesPlayOrderPerPlace)
{
    const std::vector<std::string> files{"intro.html", "", "", "c2.html"};
    // No set of package files is passed here, and id-3 keeps s1a.html although files does not list
    // it.
    const EPUB::NavigationMap map = EPUB::buildNavigationMap(kBookmarks, {&kTargets, &files, "front.html"});

    // Places are numbered as they first appear, and a fragment makes a place of its own:
    // intro.html is 1, intro.html#s1 is 2, s1a.html is 3. Later points to intro.html reuse 1, so
    // c2.html gets 4 and not 6.
    const std::vector<ExpectedPoint> expected{
        {"id-1", 1, "Chapter One", "intro.html", 1},
        {"id-2", 2, "Section 1", "intro.html#s1", 2},
        {"id-3", 3, "Deep", "s1a.html", 3},
        {"id-4", 2, "Chapter One again", "intro.html", 1},
        {"id-5", 1, "Lost", "intro.html", 1},  // no target: where the point before it goes
        {"id-6", 1, "", "c2.html", 4},
    };
    // Fatal on purpose: the loop indexes map.points by the expected size and would run past the
    // end of a shorter list.
    ASSERT_EQ(map.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(map.points[i].id, expected[i].id);
        EXPECT_EQ(map.points[i].depth, expected[i].depth);
        EXPECT_EQ(map.points[i].label, expected[i].label);
        EXPECT_EQ(map.points[i].src, expected[i].src);
        EXPECT_EQ(map.points[i].playOrder, expected[i].playOrder);
    }
    EXPECT_EQ(map.depth, 3);
}

struct FallbackCase {
    const char* label;
    std::unordered_map<std::string, std::string> targets;
    std::vector<std::string> files;
    std::vector<std::string> sources;
};

class NavigationFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(NavigationFallback, EveryPointGetsAPlace)
{
    // Three top-level points without labels; the cases differ in what the three destination names
    // lead to.
    const EPUB::NavigationTree tree{{1, "", "nowhere"}, {1, "", "b"}, {1, "", "gone"}};
    const FallbackCase& c = GetParam();
    const std::unordered_set<std::string> packageFiles{"first.html", "a.html", "b.html", "c.html"};
    const EPUB::NavigationMap map = EPUB::buildNavigationMap(tree, {&c.targets, &c.files, "first.html", &packageFiles});
    std::vector<std::string> sources;
    for (const EPUB::NavPoint& point : map.points) sources.push_back(point.src);
    EXPECT_EQ(sources, c.sources);
}

// In the first case "nowhere" has no target and no point before it, so it takes first.html, while
// "gone" repeats b.html from the point before. With no targets at all, the position picks the
// chapter: point 3 takes files[2], c.html, and point 2 finds files[1] empty and repeats a.html. In
// the last case lost.html is not in the package, so "b" repeats a.html#x, fragment included; the
// file check on a.html#x itself disregards the fragment.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationFallback,
    testing::Values(FallbackCase{"firstPointMissingGoesToTheFirstFile",
                                 {{"b", "b.html"}},
                                 {"a.html", "b.html"},
                                 {"first.html", "b.html", "b.html"}},
                    FallbackCase{"withoutTargetsPointNGoesToChapterNMinus1",
                                 {},
                                 {"a.html", "", "c.html"},
                                 {"a.html", "a.html", "c.html"}},
                    FallbackCase{"targetInAFileNotInThePackage",
                                 {{"nowhere", "a.html#x"}, {"b", "lost.html#b"}, {"gone", "c.html"}},
                                 {"a.html", "b.html", "c.html"},
                                 {"a.html#x", "a.html#x", "c.html"}}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.label); });

}  // namespace
