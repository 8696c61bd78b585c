/*
 * Builds whole books through buildPackage, reads them back with readWithPython and checks the
 * navMap in OEBPS/epb.ncx. The first test registers content files, a bookmark tree and the targets
 * that give destinations a place, then parses the NCX with pugixml. The nesting helper flattens
 * the navPoint tree into one string, so one comparison covers both order and depth. The second
 * test hands over an empty tree and expects a single point to stand in for it.
 */
#include "BookmarkFixture.h"
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PackageTest;

// The navPoints below a node: id -> (playOrder, src), and their nesting as "id(child,child)".
std::string nesting(pugi::xml_node parent)
{
    std::string text;
    // An explicit stack replaces recursion. Siblings are pushed from last to first, so they pop in
    // document order.
    std::vector<std::pair<pugi::xml_node, bool>> stack;  // (node, children written)
    for (pugi::xml_node point = parent.last_child(); point; point = point.previous_sibling())
        if (std::string_view(point.name()) == "navPoint") stack.emplace_back(point, false);
    while (!stack.empty()) {
        auto [point, done] = stack.back();
        stack.pop_back();
        if (done) {
            text += ")";
            continue;
        }
        // A comma goes between siblings: after "id-3()" the text ends in ")" and gets one, while
        // straight after "(" or at the very start it gets none.
        if (!text.empty() && text.back() != '(') text += ",";
        text += point.attribute("id").value();
        text += "(";
        // The node goes back below its children, so it pops again after all of them and writes the
        // closing bracket.
        stack.emplace_back(point, true);
        for (pugi::xml_node child = point.last_child(); child; child = child.previous_sibling())
            if (std::string_view(child.name()) == "navPoint") stack.emplace_back(child, false);
    }
    return text;
}

TEST(NavigationNcx, NestsNavPointsAsTheBookmarksNest)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("Nav");
        document.addContentFile(streamOf(xhtmlPage("i", "<p id=\"s1\">i</p>")), "intro.html", 0);
        document.addContentFile(streamOf(xhtmlPage("d", "<p>d</p>")), "s1a.html", 2);
        document.addContentFile(streamOf(xhtmlPage("c", "<p>c</p>")), "c2.html", 5);
        document.setNavigationTree(kBookmarks);
        document.setNavigationTargets(kTargets);
    });
    const auto entries = readWithPython(book);
    const ArchiveEntry* ncxEntry = findEntry(entries, "OEBPS/epb.ncx");
    ASSERT_TRUE(ncxEntry);
    pugi::xml_document ncx;
    parseXml(ncx, ncxEntry->bytes);
    pugi::xml_node navMap = ncx.child("ncx").child("navMap");

    EXPECT_EQ(nesting(navMap), "id-1(id-2(id-3()),id-4()),id-5(),id-6()");
    EXPECT_STREQ(ncx.child("ncx")
                     .child("head")
                     .find_child_by_attribute("meta", "name", "dtb:depth")
                     .attribute("content")
                     .value(),
                 "3");
    std::vector<std::string> orders;
    // The path starts at the document root, so it finds points at any depth, not just the children
    // of navMap.
    for (pugi::xpath_node point : navMap.select_nodes("//navPoint")) {
        EXPECT_STRNE(point.node().child("content").attribute("src").value(), "");
        orders.push_back(point.node().attribute("playOrder").value());
    }
    // One number stands for one place: the fourth and fifth points lead where the first does and
    // repeat its 1, and the sixth takes the next unused number, 4.
    EXPECT_EQ(orders, (std::vector<std::string>{"1", "2", "3", "1", "1", "4"}));
    EXPECT_STREQ(navMap.child("navPoint").child("navLabel").child("text").text().get(), "Chapter One");
}

TEST(NavigationNcx, ATreeWithoutBookmarksStillHasOnePoint)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.addContentFile(streamOf(xhtmlPage("r", "<p>r</p>")), "root.html", 0);
        document.setNavigationTree({});
    });
    const auto entries = readWithPython(book);
    const ArchiveEntry* ncxEntry = findEntry(entries, "OEBPS/epb.ncx");
    ASSERT_TRUE(ncxEntry);
    pugi::xml_document ncx;
    parseXml(ncx, ncxEntry->bytes);
    pugi::xml_node point = ncx.child("ncx").child("navMap").child("navPoint");
    // With no bookmark to number, the point is called "root" instead of "id-1" and leads to the
    // first content file.
    EXPECT_STREQ(point.attribute("id").value(), "root");
    EXPECT_STREQ(point.child("content").attribute("src").value(), "root.html");
}

}  // namespace
