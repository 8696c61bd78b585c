#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Xml::Detail {

// A light re-reading of markup that pugixml has already accepted up to some offset, for the
// error path only.

// The name starting at i, up to white space, '/' or '>'.
std::string_view nameAt(std::string_view text, std::size_t i);

// The qualified name of the innermost element still open at the offset; empty when none.
std::string_view innermostOpenElement(std::string_view text, std::size_t offset);

// The first of the ascending offsets that lies outside every comment, CDATA section,
// processing instruction and document type declaration (where references are not read);
// npos when there is none.
std::size_t firstOutsideLiterals(std::string_view text, const std::vector<std::size_t>& offsets);

}  // namespace Xml::Detail
