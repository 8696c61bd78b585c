#pragma once

#include <cstdint>

namespace HTML {

// The name characters of XML 1.0 as its fourth edition defines them, without ':'. The fifth
// edition allows many more (U+1F600, U+10348, U+FEFF, U+D7FF), but validators of EPUB 2
// books such as epubcheck refuse ids made of those.
bool isXml4NameStart(std::uint32_t c);
bool isXml4NameChar(std::uint32_t c);

}  // namespace HTML
