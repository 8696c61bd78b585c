#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace HTML {

// The elements the marks of a part stand for (HTMLEngine's part form): each is read where it
// lies, in the caller's tree, and every walk of the part sees it in its mark's place. Only
// the part's own marks count: an instruction of the same look inside an element taken whole,
// or in a document that is no part, stays what it is.
class WholeElements {
public:
    WholeElements() = default;
    // Finds the marks of the parsed part, which must be one for each element, in order
    // (Core::Exception otherwise).
    WholeElements(std::vector<pugi::xml_node> elements, pugi::xml_node part);

    // The node a walk meets, as the walk must see it: the element taken whole for a mark,
    // else the node itself. A walk goes on from the node it met, not from the element.
    pugi::xml_node resolve(pugi::xml_node node) const
    {
        return elements_.empty() || node.type() != pugi::node_pi ? node : elementOf(node);
    }

private:
    // The index a mark names; SIZE_MAX for another instruction.
    static std::size_t indexOf(pugi::xml_node instruction);
    pugi::xml_node elementOf(pugi::xml_node instruction) const;

    std::vector<pugi::xml_node> elements_;
    std::vector<pugi::xml_node> marks_;  // marks_[i] stands for elements_[i]
};

}  // namespace HTML
