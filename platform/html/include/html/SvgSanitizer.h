#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// An SVG file as it may enter a book: nothing that runs, nothing that reaches outside the
// drawing. The same allow-list the renderer applies to SVG inside instream-foreign-object.
struct SanitizedSvg {
    bool wellFormed = false;               // false: the bytes are no well-formed SVG document
    std::optional<std::string> rewritten;  // the cleaned file; empty when the bytes may stay as they are
    std::vector<std::string> dropped;      // what was left out, each kind once ("<script>", "onload=")
};

// Checks the SVG file's bytes, any encoding XML allows. A file with anything to leave out
// (elements, attributes, processing instructions, DTD declarations other than plain
// entities) is written again as UTF-8 without them, its entities expanded.
SanitizedSvg sanitizeSvg(std::string_view bytes);

}  // namespace HTML
