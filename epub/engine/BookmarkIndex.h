#pragma once

#include "engine/StringKeys.h"

#include "package/NavigationTree.h"

#include <xml/Dom.h>

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// The bookmark tree read once: every bookmark in pre-order, with or without a destination,
// numbered as the chapter plan and the NCX both count them, and where each destination
// first appears.
class BookmarkIndex {
public:
    // Walks the bookmarks of the tree and of each bookmark, without recursion. A null tree
    // gives an empty index.
    explicit BookmarkIndex(const Xml::Element* bookmarkTree);

    // The 0-based position of the first bookmark pointing at the id; -1 when none does.
    int positionOf(std::string_view id) const;
    // The nesting depth of that bookmark, 1 directly below the tree; 0 when none points at the id.
    int depthOf(std::string_view id) const;
    // The plain text of that bookmark's title, white space collapsed; empty when none.
    const std::string& titleOf(std::string_view id) const;
    bool isDestination(std::string_view id) const { return first_.find(id) != first_.end(); }
    // Each destination once, in the order of its first bookmark.
    const std::vector<std::string>& destinations() const { return destinations_; }
    int bookmarkCount() const { return static_cast<int>(navigation_.size()); }
    // Every bookmark with its depth, label and destination, for the package's NCX.
    const NavigationTree& navigation() const { return navigation_; }

private:
    StringMap<int> first_;
    std::vector<std::string> destinations_;
    NavigationTree navigation_;
};

}  // namespace EPUB::engine
