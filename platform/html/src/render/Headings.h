#pragma once

#include "output/ContentModel.h"
#include "properties/PropertyResolver.h"

namespace HTML {

// The heading element a short, inline-only block stands for, or Tag::P. FO has no
// headings, but its titles are bold and at least two steps of the classic 1.2 type scale
// above the body text; reading systems navigate by h1-h6 and show them without our CSS.
Tag headingTag(const ComputedValues& own, const ComputedValues& body, std::uint32_t textLength);

}  // namespace HTML
