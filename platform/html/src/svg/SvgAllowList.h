#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace HTML::svg {

// Ids of one drawing: each id as written -> the id it is written as.
using IdMap = std::unordered_map<std::string, std::string>;

// Whether an SVG element may reach a book: shapes, text, paint servers, structure, filters,
// style. Scripts, animation (it can set any attribute), foreignObject and the like may not.
bool isAllowedElement(std::string_view localName);

// Why an attribute of an allowed SVG element is left out (for the warning, such as "onload=",
// "href to 'http:'"), or empty when it may stay. name is the local name, "xlink:href" for the
// XLink one; value is the attribute's text. References must name an id of ids.
std::string attributeFault(std::string_view element, std::string_view name, std::string_view value, const IdMap& ids);

// Why a <style> element's text is left out (an @import, a url() outside the drawing), or empty.
std::string styleSheetFault(std::string_view css, const IdMap& ids);

// The value with every "#id" reference and url(#id) written as its id in ids.
std::string renamedReferences(std::string_view value, const IdMap& ids);

}  // namespace HTML::svg
