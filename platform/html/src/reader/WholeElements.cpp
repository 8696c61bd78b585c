/*
 * Writes numbered instructions that stand in for elements and maps each one in a parsed part back
 * to its element. The constructor gathers and checks the marks in one walk; lookups then use the
 * number and compare the node itself.
 */
#include "reader/WholeElements.h"

#include <core/Exception.h>
#include <html/HTMLEngine.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace HTML {

// indexOf parses this form back, so the two must change together.
std::string wholeElementMark(std::size_t index)
{
    std::string mark = "<?";
    mark += kWholeElementTarget;
    mark += ' ';
    mark += std::to_string(index);
    mark += "?>";
    return mark;
}

WholeElements::WholeElements(std::vector<pugi::xml_node> elements, pugi::xml_node part) : elements_(std::move(elements))
{
    marks_.reserve(elements_.size());
    // The part's own markup is small beside what its marks stand for: one walk finds them.
    for (pugi::xml_node n = part.first_child(); n;) {
        if (const std::size_t index = n.type() == pugi::node_pi ? indexOf(n) : SIZE_MAX; index != SIZE_MAX) {
            // The count so far is the index due next: after 0 and 1 only 2 passes, so a repeat or
            // gap throws.
            if (index != marks_.size()) throw Core::Exception("a part's marks are out of order");
            marks_.push_back(n);
        }
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n && n != part && !n.next_sibling()) n = n.parent();
        n = n && n != part ? n.next_sibling() : pugi::xml_node();
    }
    // Catches marks missing at the end, or more marks than elements.
    if (marks_.size() != elements_.size())
        throw Core::Exception("a part has not one mark for each element taken whole");
}

std::size_t WholeElements::indexOf(pugi::xml_node instruction)
{
    if (std::string_view(instruction.name()) != kWholeElementTarget) return SIZE_MAX;
    const char* value = instruction.value();
    const char* end = value + std::strlen(value);
    std::size_t index = 0;
    auto [stop, failure] = std::from_chars(value, end, index);
    // The digits must fill the value: "12" gives 12, "12a" or an empty value SIZE_MAX.
    return failure == std::errc() && stop == end && index != SIZE_MAX ? index : SIZE_MAX;
}

pugi::xml_node WholeElements::elementOf(pugi::xml_node instruction) const
{
    const std::size_t index = indexOf(instruction);
    // SIZE_MAX fails the bound check, so other instructions come back unchanged.
    return index < marks_.size() && marks_[index] == instruction ? elements_[index] : instruction;
}

}  // namespace HTML
