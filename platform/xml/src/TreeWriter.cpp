#include "DocumentImpl.h"

namespace Xml::Detail {

namespace {

// Writes one node; for an element only its start tag and attributes.
void writeOpening(pugi::xml_node node, Core::IO::XmlWriter& writer)
{
    switch (node.type()) {
    case pugi::node_element:
        writer.beginElementUtf8(node.name());
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            writer.addAttributeUtf8(a.name(), a.value());
        break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        // An empty CDATA section carries nothing; writing it would only unfold <a/> to <a></a>.
        if (*node.value()) writer.addTextUtf8(node.value());
        break;
    case pugi::node_comment:
        writer.addComment(String(std::string_view(node.value())));
        break;
    case pugi::node_pi:
        writer.addProcessingInstruction(String(std::string_view(node.name())), String(std::string_view(node.value())));
        break;
    default:
        break;
    }
}

// Writes a subtree without recursion.
void writeNodes(pugi::xml_node start, Core::IO::XmlWriter& writer)
{
    pugi::xml_node node = start;
    for (;;) {
        writeOpening(node, writer);
        if (node.type() == pugi::node_element) {
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            writer.endElement();
        }
        while (node != start && !node.next_sibling()) {
            node = node.parent();
            writer.endElement();
        }
        if (node == start) return;
        node = node.next_sibling();
    }
}

}  // namespace

void writeSubtree(pugi::xml_node start, Core::IO::XmlWriter& writer)
{
    writer.hold();
    try {
        writeNodes(start, writer);
    } catch (...) {
        writer.release();   // what was written before the fault
        throw;
    }
    writer.release();
}

}  // namespace Xml::Detail
