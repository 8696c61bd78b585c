#include "engine/FoTree.h"

namespace EPUB::engine {

std::vector<Xml::Element*> childElementsNamed(const Xml::Element* parent, std::string_view localName)
{
    std::vector<Xml::Element*> found;
    for (Xml::Node* child : parent->get_children())
        if (isElementNamed(child, localName))
            found.push_back(static_cast<Xml::Element*>(child));
    return found;
}

Xml::Element* firstChildNamed(const Xml::Element* parent, std::string_view localName)
{
    for (Xml::Node* child : parent->get_children())
        if (isElementNamed(child, localName))
            return static_cast<Xml::Element*>(child);
    return nullptr;
}

std::vector<Xml::Element*> pageSequencesOf(const Xml::Element* root)
{
    std::vector<Xml::Element*> sequences;
    PreorderWalk walk(root);
    while (Xml::Node* node = walk.next()) {
        if (!node->is_element())
            continue;
        if (isElementNamed(node, "page-sequence"))
            sequences.push_back(static_cast<Xml::Element*>(node));
        if (!isElementNamed(node, "page-sequence-wrapper"))
            walk.skipChildren();
    }
    return sequences;
}

std::string textContent(const Xml::Element* element)
{
    std::string text;
    PreorderWalk walk(element);
    while (Xml::Node* node = walk.next())
        if (node->is_text())
            text += static_cast<Xml::ContentNode*>(node)->contentUtf8();
    return text;
}

PreorderWalk::PreorderWalk(const Xml::Element* top)
{
    stack_.push_back(Frame{top->get_children(), 0});
}

Xml::Node* PreorderWalk::next()
{
    if (descend_) {
        stack_.push_back(Frame{descend_->get_children(), 0});
        descend_ = nullptr;
    }
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.next == frame.children.size()) {
            stack_.pop_back();
            continue;
        }
        Xml::Node* node = frame.children[frame.next++];
        if (node->is_element())
            descend_ = node;
        return node;
    }
    return nullptr;
}

}  // namespace EPUB::engine
