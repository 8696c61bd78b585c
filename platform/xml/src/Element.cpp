/*
 * Gives elements and the lighter views their attribute lookup, namespace resolution, navigation
 * and writing, straight on the pugixml tree. pugixml does not resolve namespaces, so a prefix is
 * looked up on each query by walking the xmlns declarations from the element up through its
 * ancestors. Element methods hand out wrappers obtained from the document, while views carry just
 * a document and a node pointer. set_attribute marks the document edited, after which writing no
 * longer treats the parsed bytes as checked.
 */
#include "DocumentImpl.h"

#include <new>
#include <optional>
#include <string>

namespace Xml {

using Detail::pugiNode;

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsPrefix = "xmlns:";

// The namespace a prefix stands for at this element, from the declarations in scope.
std::string_view namespaceOfPrefix(pugi::xml_node element, std::string_view prefix)
{
    // This prefix is bound without any declaration, so the walk below could miss it.
    if (prefix == "xml") return kXmlNamespace;
    // The nearest declaration wins. The walk ends at the document node, which is not an element,
    // and an undeclared prefix gives an empty view.
    for (pugi::xml_node e = element; e.type() == pugi::node_element; e = e.parent()) {
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name = a.name();
            if (name.size() == kXmlnsPrefix.size() + prefix.size() &&
                name.substr(0, kXmlnsPrefix.size()) == kXmlnsPrefix && name.substr(kXmlnsPrefix.size()) == prefix)
                return a.value();
        }
    }
    return {};
}

// A prefix declared for the namespace in scope, or nothing.
std::optional<std::string> prefixForNamespace(pugi::xml_node element, std::string_view uri)
{
    if (uri == kXmlNamespace) return std::string("xml");
    // With xmlns:a="u" outside and xmlns:a="v" on this element, a search for "u" meets the outer
    // declaration, but the prefix resolves to "v" here, so the walk goes on.
    for (pugi::xml_node e = element; e.type() == pugi::node_element; e = e.parent()) {
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name = a.name();
            // A default declaration, plain xmlns, is passed over too: it has no prefix to offer,
            // and an attribute needs one to be in a namespace.
            if (name.substr(0, kXmlnsPrefix.size()) != kXmlnsPrefix || uri != a.value()) continue;
            std::string prefix(name.substr(kXmlnsPrefix.size()));
            // Only when no nearer declaration rebinds it.
            if (namespaceOfPrefix(element, prefix) == uri) return prefix;
        }
    }
    return std::nullopt;
}

// Without a namespace the whole name must match, prefix included. With one, only the local parts
// are compared and the attribute's own prefix is resolved, so a prefix in the name asked for does
// not matter.
pugi::xml_attribute findAttribute(pugi::xml_node element, std::string_view name, std::string_view uri)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view qualified = a.name();
        if (uri.empty()) {
            if (qualified == name) return a;
        } else if (Detail::localPart(qualified) == Detail::localPart(name)) {
            // An attribute without a prefix is in no namespace, whatever default is declared, so
            // it cannot match here.
            std::string_view prefix = Detail::prefixPart(qualified);
            if (!prefix.empty() && namespaceOfPrefix(element, prefix) == uri) return a;
        }
    }
    return {};
}

// append_attribute returns a null attribute when memory runs out, so that failure and a failed
// copy of the value both surface here.
void setValue(pugi::xml_attribute attribute, const std::string& value)
{
    if (!attribute || !attribute.set_value(value.data(), value.size())) throw std::bad_alloc();
}

}  // namespace

Attribute* Element::get_attribute(const String& name, const String& nameSpace) const
{
    pugi::xml_attribute a = findAttribute(pugiNode(node_), name.toUtf8(), nameSpace.toUtf8());
    return a ? document_->wrap(node_, a.internal_object()) : nullptr;
}

AttributeList Element::get_attributes() const
{
    AttributeList list;
    // In batches whose slots are prefetched first, as for children.
    constexpr int kBatch = 16;
    pugi::xml_attribute_struct* batch[kBatch];
    pugi::xml_attribute a = pugiNode(node_).first_attribute();
    while (a) {
        // The inner loop moves on through the attributes itself: 20 of them make one batch of 16
        // and one of 4, still in document order.
        int n = 0;
        for (; a && n < kBatch; a = a.next_attribute()) {
            batch[n] = a.internal_object();
            document_->impl().wrappers.prefetch(batch[n]);
            ++n;
        }
        for (int i = 0; i < n; ++i) list.push_back(document_->wrap(node_, batch[i]));
    }
    return list;
}

// Changes the attribute in place if there is one, keeping its written prefix, and otherwise
// appends it. If "a" is bound to the namespace, a new "p:id" is written as "a:id".
Attribute* Element::set_attribute(const String& name, const String& value, const String& nameSpace)
{
    pugi::xml_node element = pugiNode(node_);
    // Set before the first change, so that an exception halfway still leaves the document marked.
    document_->impl().edited = true;
    std::string qualified = name.toUtf8();
    std::string uri = nameSpace.toUtf8();
    pugi::xml_attribute a = findAttribute(element, qualified, uri);
    if (!a) {
        if (!uri.empty()) {
            std::optional<std::string> prefix = prefixForNamespace(element, uri);
            if (!prefix) {
                // Declare a prefix of our own, one not yet bound here.
                for (int n = 1; !prefix; ++n) {
                    std::string candidate = "ns" + std::to_string(n);
                    // Prefixes bound here or on an ancestor are skipped, because declaring one
                    // again would change what names in this subtree mean. With ns1 taken, ns2 is
                    // tried next.
                    if (namespaceOfPrefix(element, candidate).empty()) prefix = candidate;
                }
                setValue(element.append_attribute((std::string(kXmlnsPrefix) + *prefix).c_str()), uri);
            }
            qualified = *prefix + ":" + std::string(Detail::localPart(qualified));
        }
        a = element.append_attribute(qualified.c_str());
    }
    setValue(a, value.toUtf8());
    return document_->wrap(node_, a.internal_object());
}

// Looks at direct children only and returns the first text or CDATA section; later pieces are not
// joined to it.
TextNode* Element::get_child_text() const
{
    for (pugi::xml_node child = pugiNode(node_).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return static_cast<TextNode*>(document_->wrap(child.internal_object()));
    }
    return nullptr;
}

// Matches the name as written, prefix included. A missing attribute and an empty one both give an
// empty view; hasAttribute tells them apart.
std::string_view Element::attributeUtf8(std::string_view name) const
{
    for (pugi::xml_attribute a = pugiNode(node_).first_attribute(); a; a = a.next_attribute())
        if (Detail::sameText(name, a.name())) return a.value();
    return {};
}

bool Element::hasAttribute(std::string_view name) const
{
    for (pugi::xml_attribute a = pugiNode(node_).first_attribute(); a; a = a.next_attribute())
        if (Detail::sameText(name, a.name())) return true;
    return false;
}

void Element::writeTo(SmartPtr<Core::IO::XmlWriter> writer) const
{
    Detail::writeSubtree(pugiNode(node_), *writer, Detail::parsedText(document_->impl()));
}

ElementView Element::view() const { return ElementView(document_, node_); }

namespace {

// Steps over text, comments and instructions to the first element from here on. When none is left
// the node is null, and so is the view made from it.
pugi::xml_node_struct* elementFrom(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node.internal_object();
}

}  // namespace

std::string_view ElementView::localNameUtf8() const { return Detail::localPart(pugiNode(node_).name()); }

std::string_view ElementView::attributeUtf8(std::string_view name) const
{
    for (pugi::xml_attribute a = pugiNode(node_).first_attribute(); a; a = a.next_attribute())
        if (Detail::sameText(name, a.name())) return a.value();
    return {};
}

ElementView ElementView::firstChildElement() const
{
    return ElementView(document_, elementFrom(pugiNode(node_).first_child()));
}

ElementView ElementView::nextSiblingElement() const
{
    return ElementView(document_, elementFrom(pugiNode(node_).next_sibling()));
}

ElementView ElementView::parent() const
{
    // The root's parent is the document node, which must not pass for an element, so the view
    // there is empty.
    pugi::xml_node up = pugiNode(node_).parent();
    return ElementView(document_, up.type() == pugi::node_element ? up.internal_object() : nullptr);
}

// Asks the document to wrap the node, whereas existingElement only looks the wrapper up and gives
// null if there is none yet.
Element* ElementView::element() const { return node_ ? static_cast<Element*>(document_->wrap(node_)) : nullptr; }

Element* ElementView::existingElement() const
{
    return node_ ? static_cast<Element*>(document_->impl().wrappers.find(node_)) : nullptr;
}

NodeView ElementView::node() const { return NodeView(document_, node_); }

NodeView ElementView::firstChild() const
{
    return NodeView(document_, pugiNode(node_).first_child().internal_object());
}

bool NodeView::isElement() const { return pugiNode(node_).type() == pugi::node_element; }

bool NodeView::isText() const
{
    pugi::xml_node_type type = pugiNode(node_).type();
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

bool NodeView::isInstructionFor(std::string_view target) const
{
    const pugi::xml_node node = pugiNode(node_);
    return node.type() == pugi::node_pi && target == node.name();
}

ElementView NodeView::element() const { return isElement() ? ElementView(document_, node_) : ElementView(); }

std::string_view NodeView::contentUtf8() const { return pugiNode(node_).value(); }

NodeView NodeView::nextSibling() const { return NodeView(document_, pugiNode(node_).next_sibling().internal_object()); }

void NodeView::writeTo(Core::IO::XmlWriter& writer) const
{
    // As the wrappers' writeTo: text through the writer, even when empty; the rest whole.
    if (isText())
        writer.addTextUtf8(contentUtf8());
    else
        Detail::writeSubtree(pugiNode(node_), writer,
                             isElement() ? Detail::parsedText(document_->impl()) : std::string_view());
}

void NodeView::appendMarkup(std::string& out) const
{
    Detail::appendSubtree(pugiNode(node_), out, Detail::parsedText(document_->impl()));
}

}  // namespace Xml
