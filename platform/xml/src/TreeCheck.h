#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace Xml::Detail {

// What XML requires and pugixml leaves unchecked, in one pass over the parsed tree: nesting
// depth, one root element and no text beside it, unique attribute names, no "--" in comments.
// (Characters are checked on the raw text, in CharacterCheck.)
// The tree was parsed in place from a copy of text whose first byte is at buffer.
// Throws ParseException at the first fault.
void checkTree(const pugi::xml_document& tree, const char* buffer, std::string_view text);
// Whether checkTree would pass. On several threads a large tree is cut into runs of sibling
// subtrees of about equal bytes, checked at once; only where the fault lies is lost, which the
// caller finds again by a parse of the original text.
bool passesTreeCheck(const pugi::xml_document& tree, const char* buffer, std::string_view text, unsigned threads);

}  // namespace Xml::Detail
