/*
 * Gives the navigation tests one bookmark tree and the targets it points to, so that the same six
 * bookmarks can be checked both in the navigation map and in the written NCX. BookmarkTree parses
 * the markup and hands out a pointer into the parsed document, so it must outlive each use of that
 * pointer.
 */
#pragma once

#include <core/SmartPtr.h>
#include <xml/Dom.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace PackageTest {

// The id "missing" has no entry in kTargets, c2 has no title, intro occurs twice and s1a is padded
// with blanks.
inline constexpr std::string_view kBookmarks =
    R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:bookmark-tree>
  <fo:bookmark internal-destination="intro"><fo:bookmark-title>  Chapter
      <fo:inline font-style="italic">One</fo:inline> </fo:bookmark-title>
    <fo:bookmark internal-destination="s1"><fo:bookmark-title>Section 1</fo:bookmark-title>
      <fo:bookmark internal-destination=" s1a "><fo:bookmark-title>Deep</fo:bookmark-title></fo:bookmark>
    </fo:bookmark>
    <fo:bookmark internal-destination="intro"><fo:bookmark-title>Chapter One again</fo:bookmark-title></fo:bookmark>
  </fo:bookmark>
  <fo:bookmark internal-destination="missing"><fo:bookmark-title>Lost</fo:bookmark-title></fo:bookmark>
  <fo:bookmark internal-destination="c2"></fo:bookmark>
</fo:bookmark-tree></fo:root>)";

inline const std::unordered_map<std::string, std::string> kTargets{
    {"intro", "intro.html"}, {"s1", "intro.html#s1"}, {"s1a", "s1a.html"}, {"c2", "c2.html"}};

// The parsed bookmark tree of a fixture.
class BookmarkTree {
public:
    explicit BookmarkTree(std::string_view fo) : parser_(Core::makeObject<Xml::DomParser>())
    {
        parser_->parseMemory(fo);
        Xml::NodeList trees = parser_->getDocument()->getRootNode()->get_children("bookmark-tree");
        // Without a bookmark-tree element get() answers null.
        tree_ = trees.empty() ? nullptr : static_cast<Xml::Element*>(trees.front());
    }
    Xml::Element* get() const { return tree_; }

private:
    Core::SmartPtr<Xml::DomParser> parser_;
    Xml::Element* tree_;
};

}  // namespace PackageTest
