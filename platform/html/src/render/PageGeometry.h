#pragma once

#include "properties/PropertyResolver.h"

#include <pugixml.hpp>

#include <string>

namespace HTML {

// The width of the body region of the document's first page master, in points: the
// base of width percentages (the wrapped chapters' letter page gives 7.1in).
double bodyWidth(pugi::xml_node root);

// CSS for an external-graphic (6.6.5, 7.15): a small one in em of its font size, a
// larger one as % of the body region; never wider than the screen.
void appendGraphicSize(std::string& out, const ComputedValues& values, double referenceWidth);

// The collapsed character data of an element's subtree, cut at about `limit` bytes.
void collectText(pugi::xml_node node, std::string& out, std::size_t limit);

}  // namespace HTML
