#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace HTML {

// A MathML formula as XHTML 1.1 inline markup that reads as it is written (EPUB 2 has no
// MathML): tokens as text, scripts as sub and sup, fractions as a/b, roots with their sign,
// fences and operators as text. Elements of any prefix are matched by local name.
// `nodes` are the formula's elements in order: a math element, or its parts side by side.
std::string mathAsXhtml(const std::vector<pugi::xml_node>& nodes);

}  // namespace HTML
