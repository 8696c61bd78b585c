#pragma once

#include "properties/PropertyResolver.h"
#include "reader/WholeElements.h"

#include <pugixml.hpp>

#include <string>

namespace HTML {

// The width of the body region of the document's first page master, in points: the
// base of width percentages (the wrapped chapters' letter page gives 7.1in).
double bodyWidth(pugi::xml_node root);

// CSS for an external-graphic (6.6.5, 7.15): its width as a share of the width in points
// of the column it stands in (the body region, or a cell), so that images keep the
// proportions print gave them at every screen width; never wider than the column, and
// its height follows its width.
void appendGraphicSize(std::string& out, const ComputedValues& values, double columnWidth);

// The collapsed character data of an element's subtree, cut at about `limit` bytes.
void collectText(pugi::xml_node node, std::string& out, std::size_t limit, const WholeElements& wholes);

}  // namespace HTML
