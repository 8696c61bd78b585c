#pragma once

#include "engine/StringKeys.h"

#include <xml/Dom.h>

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// Where each bookmark destination first appears in the bookmark tree, built in one walk.
class BookmarkIndex {
public:
    // Counts every "bookmark" element below the tree in pre-order, with or without a
    // destination, as the NCX numbers them. A null tree gives an empty index.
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
    int bookmarkCount() const { return count_; }

private:
    StringMap<int> first_;
    StringMap<int> depth_;
    StringMap<std::string> title_;
    std::vector<std::string> destinations_;
    int count_ = 0;
};

}  // namespace EPUB::engine
