#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace Xml::Detail {

// What XML requires and pugixml leaves unchecked, in one pass over the parsed tree: nesting
// depth, one root element and no text beside it, unique attribute names, and characters XML
// can carry (well-formed UTF-8, no C0 controls but tab, LF and CR) in every name and value.
// The tree was parsed in place from a copy of text whose first byte is at buffer.
// Throws ParseException at the first fault.
void checkTree(const pugi::xml_document& tree, const char* buffer, std::string_view text);

}  // namespace Xml::Detail
