#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace EPUB {

// The layout of one start tag inside serialised XML, as offsets into the document.
struct StartTag {
    struct Attribute {
        std::string_view name;   // qualified, as written
        std::size_t nameStart;   // offset of the name's first character
        std::size_t valueStart;  // offset just after the opening quote
        std::size_t valueEnd;    // offset of the closing quote
    };
    std::size_t start;      // offset of '<'
    std::size_t end;        // offset just after '>'
    std::string_view name;  // qualified element name
    bool selfClosing;
    std::vector<Attribute> attributes;

    std::string_view localName() const;
    const Attribute* find(std::string_view localName) const;
};

// Reads the start tag at document[start] ('<'); empty when it is none (an end tag, comment,
// declaration) or it is cut short.
std::optional<StartTag> readStartTag(std::string_view document, std::size_t start);

// The local part of a qualified name.
std::string_view localPart(std::string_view qualifiedName);

}  // namespace EPUB
