#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Reliability {

inline constexpr std::string_view kFoNamespace = "http://www.w3.org/1999/XSL/Format";

// A whole FO document: root, one page master, the bookmark tree when given (its inner
// markup), and one page-sequence per flow content.
std::string foDocument(std::string_view bookmarks, const std::vector<std::string>& flows);

// A bookmark element pointing at the id.
std::string bookmark(std::string_view destination, std::string_view title);

// A book of the given chapters, each bookmarked, with a few paragraphs, a link, a list
// and a table, so every renderer path runs.
std::string sampleBook(int chapters);

// Escapes text for an attribute value or character data.
std::string escapeXml(std::string_view text);

}  // namespace Reliability
