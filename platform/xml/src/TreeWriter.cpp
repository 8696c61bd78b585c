#include "DocumentImpl.h"

#include "XmlChars.h"

#include <core/XmlEscapes.h>
#include <core/io/MemoryStream.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Xml::Detail {

namespace {

constexpr int kPlainOptions = Core::IO::XmlWriter::EscapeGreaterThan | Core::IO::XmlWriter::SelfCloseEmpty;

namespace Escapes = Core::XmlEscapes;

// The bytes XmlWriter escapes in text and attribute values under kPlainOptions.
constexpr Escapes::Table kTextEscapes = Escapes::table({.greaterThan = true, .carriageReturn = true});
constexpr Escapes::Table kAttributeEscapes = Escapes::table({.attribute = true, .greaterThan = false});

constexpr std::array<bool, 256> makeNameChars()
{
    std::array<bool, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
    for (int c = '0'; c <= '9'; ++c) t[c] = true;
    t['_'] = t['-'] = t['.'] = t[':'] = true;
    return t;
}

constexpr auto kNameChars = makeNameChars();

// The name's length when it is plain ASCII that XmlWriter would take as it is; 0 otherwise.
std::size_t plainName(const char* name)
{
    std::size_t n = 0;
    while (name[n]) {
        if (!kNameChars[static_cast<unsigned char>(name[n])]) return 0;
        ++n;
    }
    return n;
}

// Appends the value escaped; false when XmlWriter would refuse a character of it. A value
// that lies in the checked text was checked when it was parsed.
bool appendValue(std::string& out, const char* value, const Escapes::Table& escapes, std::string_view checked)
{
    const std::size_t n = std::strlen(value);
    const std::less_equal<const char*> notAfter;
    const bool parsed =
        !checked.empty() && notAfter(checked.data(), value) && notAfter(value + n, checked.data() + checked.size());
    if (!parsed && findCharFault(value, value + n)) return false;
    Escapes::append(out, std::string_view(value, n), escapes);
    return true;
}

// Appends the start tag without its '>'; the name's length, 0 when the writer must take it.
std::size_t appendStartTag(std::string& out, pugi::xml_node element, std::string_view checked)
{
    const char* name = element.name();
    const std::size_t length = plainName(name);
    if (length == 0) return 0;
    out += '<';
    out.append(name, length);
    constexpr int kFew = 16;
    int count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        // XmlWriter refuses a repeated name. The parse refused them, so only an edited
        // tree (no checked text) needs looking; a large element there goes the ordinary way.
        if (checked.empty()) {
            if (++count > kFew) return 0;
            for (pugi::xml_attribute b = element.first_attribute(); b != a; b = b.next_attribute())
                if (std::strcmp(a.name(), b.name()) == 0) return 0;
        }
        const char* attributeName = a.name();
        const std::size_t nameLength = plainName(attributeName);
        if (nameLength == 0) return 0;
        out += ' ';
        out.append(attributeName, nameLength);
        out.append("=\"", 2);
        if (!appendValue(out, a.value(), kAttributeEscapes, checked)) return 0;
        out += '"';
    }
    return length;
}

// The subtree as XmlWriter writes it under kPlainOptions, in one pass without its per-call
// costs. False, with `out` to be dropped, when the subtree holds anything that takes more
// care (a comment, a processing instruction, a name outside [A-Za-z0-9._:-]) or that the
// writer would refuse: the caller then goes through the writer.
bool serializePlain(pugi::xml_node start, std::string& out, std::string_view checked)
{
    // The names of the open elements, measured once for their end tags.
    std::vector<std::string_view> open;
    pugi::xml_node node = start;
    bool startTagOpen = false;  // its '>' waits for content, as XmlWriter's does
    auto endElement = [&] {
        if (startTagOpen) {
            out.append("/>", 2);
            startTagOpen = false;
        } else {
            out.append("</", 2);
            out += open.back();
            out += '>';
        }
        open.pop_back();
    };
    for (;;) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            if (startTagOpen) out += '>';
            const char* name = node.name();
            const std::size_t length = appendStartTag(out, node, checked);
            if (length == 0) return false;
            open.emplace_back(name, length);
            startTagOpen = true;
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            endElement();
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            const char* value = node.value();
            if (*value) {
                if (startTagOpen) out += '>';
                startTagOpen = false;
                if (!appendValue(out, value, kTextEscapes, checked)) return false;
            }
        } else {
            return false;
        }
        if (node == start) return true;
        pugi::xml_node next = node.next_sibling();
        while (!next) {
            node = node.parent();
            endElement();
            if (node == start) return true;
            next = node.next_sibling();
        }
        node = next;
    }
}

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

void writeSubtree(pugi::xml_node start, Core::IO::XmlWriter& writer, std::string_view checked)
{
    if (start.type() == pugi::node_element && writer.options() == kPlainOptions) {
        std::string markup;
        if (serializePlain(start, markup, checked)) {
            writer.addMarkup(markup);
            return;
        }
    }
    writer.hold();
    try {
        writeNodes(start, writer);
    } catch (...) {
        writer.release();  // what was written before the fault
        throw;
    }
    writer.release();
}

void appendSubtree(pugi::xml_node element, std::string& out, std::string_view checked)
{
    const std::size_t size = out.size();
    if (serializePlain(element, out, checked)) return;
    out.resize(size);
    Core::IO::MemoryStream stream;
    Core::IO::XmlWriter writer(&stream, Core::IO::Encoding::UTF8, kPlainOptions);
    writer.hold();
    writeNodes(element, writer);
    writer.release();
    out += stream.view();
}

}  // namespace Xml::Detail
