/*
 * Scans a single start tag by hand and records where its parts lie, so that a caller can work on
 * the document text by offset. The scan moves one index forward through name, attributes and
 * closing bracket, and gives up with an empty result at the first thing that doesn't fit. Names
 * are views into the document, which must therefore outlive the tag and stay unchanged.
 */
#include "package/StartTag.h"

#include <core/XmlSpace.h>

namespace EPUB {

std::string_view localPart(std::string_view qualifiedName)
{
    std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view StartTag::localName() const { return localPart(name); }

const StartTag::Attribute* StartTag::find(std::string_view local) const
{
    // Prefixes are ignored and the first match wins, so "href" also finds xlink:href.
    for (const Attribute& attribute : attributes)
        if (localPart(attribute.name) == local) return &attribute;
    return nullptr;
}

std::optional<StartTag> readStartTag(std::string_view document, std::size_t start)
{
    const std::size_t size = document.size();
    if (start + 1 >= size || document[start] != '<') return std::nullopt;
    std::size_t i = start + 1;
    const char first = document[i];
    if (first == '/' || first == '!' || first == '?' || Core::isXmlSpace(first) || first == '>') return std::nullopt;
    StartTag tag{start, 0, {}, false, {}};
    while (i < size && !Core::isXmlSpace(document[i]) && document[i] != '>' && document[i] != '/') ++i;
    tag.name = document.substr(start + 1, i - start - 1);
    for (;;) {
        while (i < size && Core::isXmlSpace(document[i])) ++i;
        if (i >= size) return std::nullopt;
        if (document[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        if (document[i] == '/') {
            // A slash is accepted here just as part of "/>".
            if (i + 1 >= size || document[i + 1] != '>') return std::nullopt;
            tag.selfClosing = true;
            tag.end = i + 2;
            return tag;
        }
        const std::size_t nameStart = i;
        while (i < size && !Core::isXmlSpace(document[i]) && document[i] != '=' && document[i] != '>' &&
               document[i] != '/')
            ++i;
        std::string_view name = document.substr(nameStart, i - nameStart);
        while (i < size && Core::isXmlSpace(document[i])) ++i;
        // An attribute without a value, as HTML allows, ends the read.
        if (i >= size || document[i] != '=' || name.empty()) return std::nullopt;
        ++i;
        while (i < size && Core::isXmlSpace(document[i])) ++i;
        if (i >= size || (document[i] != '"' && document[i] != '\'')) return std::nullopt;
        const char quote = document[i];
        const std::size_t valueStart = i + 1;
        // Searching for the same quote lets the value hold ">", "/" or the other quote.
        const std::size_t valueEnd = document.find(quote, valueStart);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        // For <a b="c"> at offset 0 this stores 3, 6 and 7, and end becomes 9.
        tag.attributes.push_back({name, nameStart, valueStart, valueEnd});
        i = valueEnd + 1;
    }
}

}  // namespace EPUB
