#include "output/StyleSheet.h"

#include <charconv>
#include <cstdint>
#include <functional>

namespace HTML {

std::size_t StyleSheet::classFor(std::string_view declarations)
{
    if (declarations.empty()) return 0;
    const std::uint64_t hash = std::hash<std::string_view>()(declarations);
    const std::int64_t known = index_.find(hash, [&](std::uint32_t i) { return rules_[i] == declarations; });
    if (known >= 0) return static_cast<std::size_t>(known) + 1;
    index_.insert(hash, static_cast<std::uint32_t>(rules_.size()));
    rules_.emplace_back(declarations);
    return rules_.size();
}

void StyleSheet::appendClassName(std::string& out, std::size_t number)
{
    // Written for every classed element: the digits go straight in, not through a string.
    char name[24] = {'c'};
    const char* end = std::to_chars(name + 1, name + sizeof name, number).ptr;
    out.append(name, static_cast<std::size_t>(end - name));
}

void StyleSheet::write(std::string& out) const
{
    // p carries FO blocks, whose spaces are exactly what the classes say.
    out += "p{margin:0}\n";
    out += "table{border-collapse:collapse}\n";
    out += "td{vertical-align:top}\n";
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        out += '.';
        appendClassName(out, i + 1);
        out += '{';
        out += rules_[i];
        out += "}\n";
    }
}

}  // namespace HTML
