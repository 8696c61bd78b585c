#pragma once

#include <string_view>

namespace Core {

// XML's white space, the only white space FO and XHTML know: space, tab, line feed and
// carriage return (never the other characters std::isspace takes).
constexpr bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

inline constexpr std::string_view kXmlSpace = " \t\n\r";

// The text without the white space around it.
constexpr std::string_view trimXmlSpace(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kXmlSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kXmlSpace) - first + 1);
}

// Whether the text is empty or white space only.
constexpr bool isXmlSpaceOnly(std::string_view text)
{
    return text.find_first_not_of(kXmlSpace) == std::string_view::npos;
}

}  // namespace Core
