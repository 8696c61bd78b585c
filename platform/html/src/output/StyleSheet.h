#pragma once

#include "properties/HashIndex.h"

#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// The document's class rules: one class per distinct declaration set, numbered in order
// of first use (class "c1", "c2", ...), so the same input always gives the same sheet.
class StyleSheet {
public:
    // Sized for the classes of a chapter, so that the rules do not grow class by class.
    StyleSheet() { rules_.reserve(64); }
    // The class number for the declarations ("a:b;c:d"); 0 for no declarations.
    std::size_t classFor(std::string_view declarations);
    // Writes the fixed base rules and then one rule per class.
    void write(std::string& out) const;

    static void appendClassName(std::string& out, std::size_t number);

private:
    // The rules indexed by the hash of their text: a sheet is made for every chapter, and
    // a map of strings would copy each rule and allocate a node for it.
    HashIndex index_;
    std::vector<std::string> rules_;  // declarations of class n at n - 1
};

}  // namespace HTML
