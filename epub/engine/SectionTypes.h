#pragma once

#include "package/NavigationTree.h"

#include <string>
#include <unordered_map>

namespace EPUB::engine {

// The kind of section each bookmark destination starts, in EPUB 3's structural semantics,
// where the bookmark tree tells it for certain: "chapter" for a numbered chapter at the top
// (or in a part), "appendix" and "part" for numbered ones at the top, and front and back
// matter at the top by a title that is only that name ("Glossary", "Index (draft)") or by
// the id DocBook writers give it ("preface", DocBook's "toc..."). Every other destination
// is left out: its section gets no type. The first bookmark of a destination decides.
std::unordered_map<std::string, std::string> sectionTypes(const NavigationTree& bookmarks);

}  // namespace EPUB::engine
