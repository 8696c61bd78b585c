#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace HTML {

// The document's class rules: one class per distinct declaration set, numbered in order
// of first use (class "c1", "c2", ...), so the same input always gives the same sheet.
class StyleSheet {
public:
    // The class number for the declarations ("a:b;c:d"); 0 for no declarations.
    std::size_t classFor(std::string_view declarations);
    // Writes the fixed base rules and then one rule per class.
    void write(std::string& out) const;

    static void appendClassName(std::string& out, std::size_t number);

private:
    // Looked up by string_view: most declaration sets are already known, and a lookup
    // should not cost a copy.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    std::vector<std::string> rules_;  // declarations of class n at n - 1
};

}  // namespace HTML
