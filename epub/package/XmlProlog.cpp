/*
 * Skips one prolog construct per loop turn by finding its terminator, without parsing it, and
 * stops at the first '<' that opens none of them.
 */
#include "package/XmlProlog.h"

#include <core/XmlSpace.h>

namespace EPUB {

std::optional<std::size_t> rootElementStart(std::string_view text)
{
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (;;) {
        while (i < text.size() && Core::isXmlSpace(text[i])) ++i;
        if (i + 1 >= text.size() || text[i] != '<') return std::nullopt;
        std::string_view rest = text.substr(i);
        const bool comment = rest.substr(0, 4) == "<!--";
        if (!comment && rest[1] != '?' && rest[1] != '!') return i;
        // Illustrator and Inkscape write a DOCTYPE with an internal subset of entities.
        const std::size_t bracket = rest.find('[');
        // In <!DOCTYPE svg [<!ENTITY a "b">]> the first '>' ends the entity, so the search starts
        // at ']'; a missing ']' yields npos and an empty result.
        const bool subset = !comment && rest[1] == '!' && bracket < rest.find('>');
        const std::string_view terminator = comment ? "-->" : ">";
        const std::size_t end = rest.find(terminator, subset ? rest.find(']', bracket) : 0);
        if (end == std::string_view::npos) return std::nullopt;
        i += end + terminator.size();
    }
}

}  // namespace EPUB
