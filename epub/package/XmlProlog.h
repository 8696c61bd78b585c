#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace EPUB {

// The offset of the root element's '<', past a byte-order mark, the XML declaration,
// comments, processing instructions and a DOCTYPE (with or without an internal subset).
// Empty when the text does not start like an XML document.
std::optional<std::size_t> rootElementStart(std::string_view text);

}  // namespace EPUB
