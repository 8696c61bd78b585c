#include "output/StyleSheet.h"

namespace HTML {

std::size_t StyleSheet::classFor(std::string_view declarations)
{
    if (declarations.empty()) return 0;
    if (auto known = index_.find(declarations); known != index_.end()) return known->second;
    index_.emplace(std::string(declarations), rules_.size() + 1);
    rules_.emplace_back(declarations);
    return rules_.size();
}

void StyleSheet::appendClassName(std::string& out, std::size_t number)
{
    out += 'c';
    out += std::to_string(number);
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
