/*
 * Finds out in one pass over the markup whether a content document holds MathML or inline SVG. It
 * jumps from one '<' to the next, compares the element name behind it, and stops early once both
 * were seen.
 */
#include "package/ContentProperties.h"

#include <core/XmlSpace.h>

#include <cstring>

namespace EPUB {

namespace {

bool endsName(char c) { return Core::isXmlSpace(c) || c == '>' || c == '/'; }

}  // namespace

std::string contentPropertiesOf(std::string_view xhtml)
{
    // Character data and attribute values hold '<' only escaped, so each '<' opens markup.
    bool math = false, svg = false;
    const char* const end = xhtml.data() + xhtml.size();
    for (const char* p = xhtml.data(); !(math && svg);) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!p) break;
        // In an end tag the name is cut at once by its '/', so "</svg>" yields an empty name and
        // matches nothing.
        const char* nameStart = ++p;
        const char* nameEnd = nameStart;
        while (nameEnd != end && !endsName(*nameEnd)) ++nameEnd;
        std::string_view name(nameStart, static_cast<std::size_t>(nameEnd - nameStart));
        // Drops a namespace prefix: "m:math" becomes "math".
        if (auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        math = math || name == "math";
        svg = svg || name == "svg";
        p = nameEnd;
    }
    if (math && svg) return "mathml svg";
    return math ? "mathml" : svg ? "svg" : "";
}

}  // namespace EPUB
