#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace Xml::Detail {

// Throws the ParseException for a failed pugixml parse of the text.
[[noreturn]] void throwPugiError(const pugi::xml_parse_result& result, std::string_view text);

// The qualified name of the innermost element still open at the offset; empty when none.
// Scans the text again, so it is for the error path only.
std::string_view innermostOpenElement(std::string_view text, std::size_t offset);

}  // namespace Xml::Detail
