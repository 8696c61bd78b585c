/*
 * Finds the line and column of a byte offset by scanning from the start of the text, and throws
 * parse errors that carry them. The cost grows with the offset.
 */
#include "TextPosition.h"

#include <xml/Dom.h>

#include <algorithm>

namespace Xml::Detail {

TextPosition positionAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++i) {
        // Continuation bytes do not start a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return {line, column};
}

void throwParseError(std::string_view text, std::size_t offset, std::string reason)
{
    TextPosition where = positionAt(text, offset);
    ParseException e(std::move(reason), where.line, where.column);
    e.initCodeLocation(__FILE__, __LINE__);
    throw e;
}

}  // namespace Xml::Detail
