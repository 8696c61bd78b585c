#pragma once

#include <string>
#include <vector>

namespace EPUB {

// One bookmark of the book, as the engine read it from the FO bookmark tree.
struct NavigationEntry {
    int depth = 1;            // 1 for a bookmark directly below the tree
    std::string label;        // plain text
    std::string destination;  // the FO id it points at, without surrounding white space; may be empty
};

// The bookmarks in pre-order. Entry n is bookmark n for the chapter plan and the NCX alike
// (the NCX calls it "id-" n + 1); the engine numbers them once, and the package reads no FO.
using NavigationTree = std::vector<NavigationEntry>;

}  // namespace EPUB
