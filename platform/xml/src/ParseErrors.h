#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace Xml::Detail {

// Throws the ParseException for a failed pugixml parse of the text.
[[noreturn]] void throwPugiError(const pugi::xml_parse_result& result, std::string_view text);

}  // namespace Xml::Detail
