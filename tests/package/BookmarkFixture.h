#pragma once

#include "package/NavigationTree.h"

#include <string>
#include <unordered_map>

namespace PackageTest {

// Two chapters, a section in the first with a part of its own, a second bookmark to the first
// chapter, one with a destination no chapter has and one without a label.
inline const EPUB::NavigationTree kBookmarks{
    {1, "Chapter One", "intro"},       {2, "Section 1", "s1"}, {3, "Deep", "s1a"},
    {2, "Chapter One again", "intro"}, {1, "Lost", "missing"}, {1, "", "c2"},
};

inline const std::unordered_map<std::string, std::string> kTargets{
    {"intro", "intro.html"}, {"s1", "intro.html#s1"}, {"s1a", "s1a.html"}, {"c2", "c2.html"}};

}  // namespace PackageTest
