#pragma once

#include <string_view>

namespace HTML::mathml {

// What presentation MathML may reach an EPUB 3 book, the way the SVG allow-list decides for
// drawings: elements and attributes that only lay out text. Nothing links (href), fetches
// (mglyph's src), runs (event handlers) or carries another vocabulary (annotation-xml).

// The element is written as it is.
bool isAllowedElement(std::string_view localName);
// Token elements: the only ones that hold character data.
bool isTokenElement(std::string_view localName);
// The attribute (an unprefixed name) may stay on any allowed element.
bool isAllowedAttribute(std::string_view name);

}  // namespace HTML::mathml
