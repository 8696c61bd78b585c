/*
 * Presents pugixml nodes and attributes as the library's own Node objects, which read names,
 * values and relations from the parsed tree on each call. Parents and children are handed out
 * through the document's wrap, and child lists are gathered in batches. An attribute keeps its
 * owning element in node_, so the shared Node methods test isAttribute_ before they treat node_ as
 * the node itself.
 */
#include "DocumentImpl.h"

#include <cstring>

namespace Xml {

using Detail::pugiAttribute;
using Detail::pugiNode;

Node::~Node() = default;

std::string_view Node::qualifiedNameUtf8() const
{
    // Without this branch an attribute would report the name of the element that carries it.
    if (isAttribute_) return static_cast<const Attribute*>(this)->nameUtf8();
    return pugiNode(node_).name();
}

std::string_view Node::localNameUtf8() const { return Detail::localPart(qualifiedNameUtf8()); }

String Node::get_name() const { return String(localNameUtf8()); }

String Node::get_namespace_prefix() const { return String(Detail::prefixPart(qualifiedNameUtf8())); }

Element* Node::get_parent() const
{
    pugi::xml_node parent = isAttribute_ ? pugiNode(node_) : pugiNode(node_).parent();
    // The parent of the root element is pugixml's document node, which is not an element, so the
    // root gives nullptr.
    if (parent.type() != pugi::node_element) return nullptr;
    return static_cast<Element*>(document_->wrap(parent.internal_object()));
}

bool Node::is_element() const { return !isAttribute_ && pugiNode(node_).type() == pugi::node_element; }

bool Node::is_text() const
{
    if (isAttribute_) return false;
    pugi::xml_node_type type = pugiNode(node_).type();
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

namespace {

// Wraps the chosen children in batches: the slots of a batch are prefetched before any is
// looked up, since on a large book each lookup is otherwise a cache miss of its own.
template <class Chosen>
NodeList wrapChildren(XmlDocument& document, pugi::xml_node parent, Chosen chosen)
{
    NodeList children;
    constexpr int kBatch = 16;
    pugi::xml_node_struct* batch[kBatch];
    pugi::xml_node child = parent.first_child();
    while (child) {
        int n = 0;
        // Stops on a full batch with child already moved on, so the next pass resumes there. With
        // 20 chosen children, 16 are wrapped and then 4, in document order; rejected children take
        // no slot.
        for (; child && n < kBatch; child = child.next_sibling()) {
            if (!chosen(child)) continue;
            batch[n] = child.internal_object();
            document.impl().wrappers.prefetch(batch[n]);
            ++n;
        }
        for (int i = 0; i < n; ++i) children.push_back(document.wrap(batch[i]));
    }
    return children;
}

}  // namespace

NodeList Node::get_children(const String& name) const
{
    if (isAttribute_) return NodeList();
    pugi::xml_node node = pugiNode(node_);
    // An empty name selects children of every type, text and comments included, not just elements.
    if (name.empty()) return wrapChildren(*document_, node, [](pugi::xml_node) { return true; });
    std::string wanted = name.toUtf8();
    return wrapChildren(*document_, node, [&](pugi::xml_node child) {
        // Only the local part is compared, so elements that differ in prefix alone all match.
        return child.type() == pugi::node_element && Detail::localPart(child.name()) == wanted;
    });
}

String Attribute::get_name() const { return String(nameUtf8()); }
String Attribute::get_value() const { return String(valueUtf8()); }
std::string_view Attribute::nameUtf8() const { return pugiAttribute(attribute_).name(); }
std::string_view Attribute::valueUtf8() const { return pugiAttribute(attribute_).value(); }

void Attribute::writeTo(SmartPtr<Core::IO::XmlWriter> writer) const
{
    writer->addAttributeUtf8(nameUtf8(), valueUtf8());
}

String ContentNode::get_content() const { return String(contentUtf8()); }
std::string_view ContentNode::contentUtf8() const { return pugiNode(node_).value(); }

void TextNode::writeTo(SmartPtr<Core::IO::XmlWriter> writer) const { writer->addTextUtf8(contentUtf8()); }

void OtherNode::writeTo(SmartPtr<Core::IO::XmlWriter> writer) const { Detail::writeSubtree(pugiNode(node_), *writer); }

}  // namespace Xml
