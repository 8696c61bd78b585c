#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Xml::Detail {

struct TextPosition {
    std::size_t line;    // from 1
    std::size_t column;  // from 1, in characters
};

// Where a byte offset of UTF-8 text lies. CR LF and a lone CR each end one line, as XML reads them.
TextPosition positionAt(std::string_view text, std::size_t offset);

// Throws the ParseException for a fault at that offset of the text.
[[noreturn]] void throwParseError(std::string_view text, std::size_t offset, std::string reason);

}  // namespace Xml::Detail
