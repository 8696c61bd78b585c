/*
 * Finds elements by local name and walks the tree in document order without recursion. ElementWalk
 * follows the tree's links and keeps only its current place, while PreorderWalk, which also
 * returns nodes that are not elements, keeps a stack of child lists. In both, descending is put
 * off until the following next(), so skipChildren() works only between the two calls.
 */
#include "engine/FoTree.h"

namespace EPUB::engine {

std::vector<Xml::Element*> childElementsNamed(const Xml::Element* parent, std::string_view localName)
{
    std::vector<Xml::Element*> found;
    for (Xml::ElementView child = parent->view().firstChildElement(); child; child = child.nextSiblingElement())
        if (child.localNameUtf8() == localName) found.push_back(child.element());
    return found;
}

Xml::Element* firstChildNamed(const Xml::Element* parent, std::string_view localName)
{
    for (Xml::ElementView child = parent->view().firstChildElement(); child; child = child.nextSiblingElement())
        if (child.localNameUtf8() == localName) return child.element();
    return nullptr;
}

// Only wrappers are entered, nested ones included; the content of a page-sequence is skipped,
// which spares walking the whole document.
std::vector<Xml::Element*> pageSequencesOf(const Xml::Element* root)
{
    std::vector<Xml::Element*> sequences;
    ElementWalk walk(root->view());
    while (Xml::ElementView element = walk.next()) {
        std::string_view name = element.localNameUtf8();
        if (name == "page-sequence") sequences.push_back(element.element());
        if (name != "page-sequence-wrapper") walk.skipChildren();
    }
    return sequences;
}

// An empty current_ means the walk has not begun, which is why the end is marked by top_ instead:
// an empty view there would start the walk again.
Xml::ElementView ElementWalk::next()
{
    if (!current_) {
        current_ = top_.firstChildElement();
        descend_ = true;
        return current_;
    }
    if (descend_)
        if (Xml::ElementView child = current_.firstChildElement()) {
            current_ = child;
            return current_;
        }
    descend_ = true;
    // Climbs to the nearest ancestor with a next sibling: below a top holding b (with child c) and
    // d, the step after c goes up to b and on to d. Stopping at the top keeps its own siblings
    // out.
    for (Xml::ElementView at = current_; !(at == top_); at = at.parent())
        if (Xml::ElementView sibling = at.nextSiblingElement()) {
            current_ = sibling;
            return current_;
        }
    current_ = top_;  // the end, and it stays there
    descend_ = false;
    return {};
}

std::string textContent(const Xml::Element* element)
{
    std::string text;
    PreorderWalk walk(element);
    while (Xml::Node* node = walk.next())
        if (node->is_text()) text += static_cast<Xml::ContentNode*>(node)->contentUtf8();
    return text;
}

PreorderWalk::PreorderWalk(const Xml::Element* top) { stack_.push_back(Frame{top->get_children(), 0}); }

Xml::Node* PreorderWalk::next()
{
    // The children are pushed before a frame is referenced below, as a push may move the frames.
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
        if (node->is_element()) descend_ = node;
        return node;
    }
    return nullptr;
}

}  // namespace EPUB::engine
