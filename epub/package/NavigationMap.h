#pragma once

#include "package/NavigationTree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace EPUB {

// One navigation point of the NCX, in the pre-order of the bookmark tree.
struct NavPoint {
    std::string id;                // "id-1", "id-2"... by position in the navigation tree
    int depth;                     // 1 for a bookmark directly below the tree
    std::string label;             // plain text
    std::string src;               // "file.html" or "file.html#id"
    int playOrder;                 // shared by points with the same src, numbered by first appearance
    std::string destination = {};  // the bookmark's internal-destination, trimmed
};

struct NavigationMap {
    std::vector<NavPoint> points;
    int depth = 1;  // the deepest nesting, at least 1
};

// What a bookmark destination resolves to, and where a point without one goes.
struct NavigationTargets {
    const std::unordered_map<std::string, std::string>* byDestination;  // FO id -> src
    const std::vector<std::string>* filesByIndex;                       // content files by chapter index, "" when none
    std::string firstFile;                                              // the first file of the spine
    // The XHTML files of the package; a target in any other file counts as none. Null: no check.
    const std::unordered_set<std::string>* packageFiles = nullptr;
};

// The points of the navigation tree. A destination with no target
// points where the preceding point points, or at the first file; so does one whose target
// lies in a file the package does not hold, which would dangle. When no targets are
// known at all, point n goes to the content file of chapter index n - 1.
NavigationMap buildNavigationMap(const NavigationTree& tree, const NavigationTargets& targets);

// The single point of a book without bookmarks.
NavigationMap singlePointMap(const std::string& label, const std::string& src);

}  // namespace EPUB
