#pragma once

#include "properties/PropertyTable.h"

#include <core/XmlSpace.h>

#include <array>
#include <string_view>

namespace HTML {

using ShorthandValues = std::array<std::string_view, kPropertyCount>;

// Expands the shorthands of one element (XSL 1.1 7.31) into the properties they set, as
// texts pointing into the attribute values. `texts` is indexed by ShorthandId; a more
// specific shorthand (border-top) wins over a general one (border), as 5.2 orders them.
void expandShorthands(const std::array<std::string_view, kShorthandCount>& texts, ShorthandValues& out);

// Splits a value at white space outside parentheses and quotes.
template <class Visit>
void forEachToken(std::string_view text, Visit visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        int depth = 0;
        char quote = 0;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            else if (depth <= 0 && Core::isXmlSpace(c))
                break;
        }
        visit(text.substr(start, i - start));
    }
}

}  // namespace HTML
