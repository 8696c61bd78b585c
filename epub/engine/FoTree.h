#pragma once

#include <xml/Dom.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// FO names are matched by local name, whatever the prefix or namespace.
inline bool isElementNamed(const Xml::Node* node, std::string_view localName)
{
    return node && node->is_element() && node->localNameUtf8() == localName;
}

inline Xml::Element* asElement(Xml::Node* node)
{
    return node && node->is_element() ? static_cast<Xml::Element*>(node) : nullptr;
}

std::vector<Xml::Element*> childElementsNamed(const Xml::Element* parent, std::string_view localName);
Xml::Element* firstChildNamed(const Xml::Element* parent, std::string_view localName);

// The page-sequences in document order: the root's, and those inside page-sequence-wrappers.
std::vector<Xml::Element*> pageSequencesOf(const Xml::Element* root);

// The concatenated character data below the element, in document order.
std::string textContent(const Xml::Element* element);

// Visits the nodes below a top element in document order (pre-order) with an explicit
// stack, so that no document depth can exhaust the call stack.
class PreorderWalk {
public:
    explicit PreorderWalk(const Xml::Element* top);
    // The next node below the top, or null at the end.
    Xml::Node* next();
    // Do not descend into the node that next() returned last.
    void skipChildren() { descend_ = nullptr; }

private:
    struct Frame {
        Xml::NodeList children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack_;
    Xml::Node* descend_ = nullptr;
};

// Visits the elements below a top element in document order, following the tree's own
// links: no stack, and no wrapper for an element nobody asks for (see Xml::ElementView).
class ElementWalk {
public:
    explicit ElementWalk(Xml::ElementView top) : top_(top) {}
    // The next element below the top, or an empty view at the end.
    Xml::ElementView next();
    // Do not descend into the element that next() returned last.
    void skipChildren() { descend_ = false; }

private:
    Xml::ElementView top_;
    Xml::ElementView current_;
    bool descend_ = true;
};

}  // namespace EPUB::engine
