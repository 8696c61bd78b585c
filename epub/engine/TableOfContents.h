#pragma once

#include "package/NavigationTree.h"

#include <string>

namespace EPUB::engine {

// The destination of the bookmark that leads to the document's table of contents: one
// titled "Table of Contents" or "Contents", or one whose destination is named "toc" (as
// DocBook XSL names it, "toc...book"). Empty when no bookmark does.
std::string tableOfContentsDestination(const NavigationTree& bookmarks);

}  // namespace EPUB::engine
