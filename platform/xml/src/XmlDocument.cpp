/*
 * Wraps a pugixml tree in Node and Attribute objects and writes that tree out as UTF-8. A wrapper
 * is made the first time its pugixml struct is asked for, then found again by the struct's
 * address. The tree, the wrappers and the lookup map all sit in Impl, so the objects handed out
 * are raw pointers owned by the document.
 */
#include "DocumentImpl.h"

#include <core/Exception.h>

#include <cstring>

namespace Xml {

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::mayHold(std::string_view text) const
{
    // After an edit the tree can hold strings the parsed text never had, so a search could not
    // rule anything out. False means surely absent, true only means possible.
    if (impl_->edited) return true;
    // Names and values parsed in place keep their bytes where they were.
    const std::string_view parsed = Detail::parsedText(*impl_);
    return ::memmem(parsed.data(), parsed.size(), text.data(), text.size()) != nullptr;
}

std::string_view XmlDocument::parsedBytes() const { return Detail::parsedBuffer(*impl_); }

Element* XmlDocument::getRootNode()
{
    pugi::xml_node root = impl_->tree.document_element();
    return root ? static_cast<Element*>(wrap(root.internal_object())) : nullptr;
}

void XmlDocument::writeToStream(SmartPtr<Core::IO::Stream> stream, const String& encodingName)
{
    std::string encoding = encodingName.toUtf8();
    // Upper-cases ASCII letters only, so "utf-8" matches whatever the locale. The check comes
    // before the writer is made: a refused encoding leaves the stream untouched.
    for (char& c : encoding) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (encoding != "UTF-8" && encoding != "UTF8")
        throw Core::ArgumentException("cannot write XML in encoding '" + encodingName.toUtf8() + "', only UTF-8");
    Core::IO::Stream& target = *stream;
    SmartPtr<Core::IO::XmlWriter> writer = Core::makeObject<Core::IO::XmlWriter>(
        &target, Core::IO::Encoding::UTF8,
        Core::IO::XmlWriter::EscapeGreaterThan | Core::IO::XmlWriter::SelfCloseEmpty);
    writer->beginXml();
    // Comments and processing instructions around the root are kept; white space there is not content.
    for (pugi::xml_node child = impl_->tree.first_child(); child; child = child.next_sibling()) {
        pugi::xml_node_type type = child.type();
        if (type == pugi::node_element || type == pugi::node_comment || type == pugi::node_pi)
            Detail::writeSubtree(child, *writer, Detail::parsedText(*impl_));
    }
    target.flush();
}

Node* XmlDocument::wrap(pugi::xml_node_struct* node)
{
    if (!node) return nullptr;
    // One struct keeps one wrapper, so callers may compare nodes by pointer.
    if (Node* known = impl_->wrappers.find(node)) return known;
    Node* made = nullptr;
    switch (pugi::xml_node(node).type()) {
    case pugi::node_element:
        made = &impl_->elements.emplace_back(Element(this, node));
        break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        made = &impl_->texts.emplace_back(TextNode(this, node));
        break;
    case pugi::node_comment:
    case pugi::node_pi:
    case pugi::node_declaration:
    case pugi::node_doctype:
        made = &impl_->others.emplace_back(OtherNode(this, node));
        break;
    default:
        return nullptr;  // the document node itself is not a Node
    }
    // The map keeps the wrapper's address, so the containers in Impl must not move their elements
    // as they grow.
    impl_->wrappers.insert(node, made);
    return made;
}

Attribute* XmlDocument::wrap(pugi::xml_node_struct* owner, pugi::xml_attribute_struct* attribute)
{
    if (!attribute) return nullptr;
    // Nodes and attributes share this map; the cast holds because attribute addresses are entered
    // only below, with an Attribute.
    if (Node* known = impl_->wrappers.find(attribute)) return static_cast<Attribute*>(known);
    Attribute* made = &impl_->attributes.emplace_back(Attribute(this, owner, attribute));
    impl_->wrappers.insert(attribute, made);
    return made;
}

}  // namespace Xml
