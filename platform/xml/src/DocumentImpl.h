#pragma once

#include "NodeMap.h"

#include <xml/Dom.h>

#include <pugixml.hpp>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace Xml {

struct XmlDocument::Impl {
    // The parsed bytes: pugixml parses them in place, so names and values point into them.
    // Declared before the tree so that it outlives it.
    std::unique_ptr<char[]> buffer;
    std::size_t bufferSize = 0;
    std::string ownedBytes;  // instead of the buffer, when the caller gave its bytes up
    // Set by any edit: pugixml may write a new value into the parsed bytes, unchecked.
    bool edited = false;
    pugi::xml_document tree;

    // Wrappers, made on first access; deques keep their addresses stable as they grow.
    std::deque<Element> elements;
    std::deque<TextNode> texts;
    std::deque<OtherNode> others;
    std::deque<Attribute> attributes;
    Detail::NodeMap wrappers;
};

namespace Detail {

// pugixml's view of a wrapped node.
inline pugi::xml_node pugiNode(pugi::xml_node_struct* node) { return pugi::xml_node(node); }
inline pugi::xml_attribute pugiAttribute(pugi::xml_attribute_struct* a) { return pugi::xml_attribute(a); }

// Compares with a NUL-terminated pugixml name without measuring it first.
inline bool sameText(std::string_view text, const char* terminated)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (terminated[i] != text[i] || terminated[i] == 0) return false;
    return terminated[text.size()] == 0;
}

inline std::string_view localPart(std::string_view qualified)
{
    std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

inline std::string_view prefixPart(std::string_view qualified)
{
    std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

// The bytes the tree was parsed in, edited or not.
inline std::string_view parsedBuffer(const XmlDocument::Impl& document)
{
    if (!document.ownedBytes.empty()) return document.ownedBytes;
    return {document.buffer.get(), document.bufferSize};
}

// The bytes the tree was parsed in, while it is unedited: every name and value that still
// lies there was checked at parse time (characters, references), so writing need not check
// it again.
inline std::string_view parsedText(const XmlDocument::Impl& document)
{
    return document.edited ? std::string_view() : parsedBuffer(document);
}

// Writes a subtree without recursion; `checked` holds the parsed bytes (see parsedText).
void writeSubtree(pugi::xml_node start, Core::IO::XmlWriter& writer, std::string_view checked = {});
// Appends the element's subtree as writeSubtree writes it into a writer of the plain options.
void appendSubtree(pugi::xml_node element, std::string& out, std::string_view checked);

// Parses UTF-8 or another accepted encoding into the document. Throws ParseException.
void loadDocument(XmlDocument::Impl& document, std::string_view bytes);
// Parses the bytes where they lie, with the checks of loadDocument. Returns false, with the
// bytes spoilt and the tree empty, for a malformed document: the error needs the text as it
// was, which loadDocument over the original bytes reports. The checks of a large document
// may use `threads` threads.
bool loadDocumentInPlace(XmlDocument::Impl& document, std::string bytes, bool charactersChecked, unsigned threads);

}  // namespace Detail
}  // namespace Xml
