#include "DocumentImpl.h"

#include <cstring>

namespace Xml {

using Detail::pugiAttribute;
using Detail::pugiNode;

Node::~Node() = default;

std::string_view Node::qualifiedNameUtf8() const
{
    if (isAttribute_) return static_cast<const Attribute*>(this)->nameUtf8();
    return pugiNode(node_).name();
}

std::string_view Node::localNameUtf8() const { return Detail::localPart(qualifiedNameUtf8()); }

String Node::get_name() const { return String(localNameUtf8()); }

String Node::get_namespace_prefix() const { return String(Detail::prefixPart(qualifiedNameUtf8())); }

Element* Node::get_parent() const
{
    pugi::xml_node parent = isAttribute_ ? pugiNode(node_) : pugiNode(node_).parent();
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

NodeList Node::get_children(const String& name) const
{
    NodeList children;
    if (isAttribute_) return children;
    pugi::xml_node node = pugiNode(node_);
    if (name.empty()) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            children.push_back(document_->wrap(child.internal_object()));
        return children;
    }
    std::string wanted = name.toUtf8();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && Detail::localPart(child.name()) == wanted)
            children.push_back(document_->wrap(child.internal_object()));
    }
    return children;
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

void OtherNode::writeTo(SmartPtr<Core::IO::XmlWriter> writer) const
{
    Detail::writeSubtree(pugiNode(node_), *writer);
}

}  // namespace Xml
