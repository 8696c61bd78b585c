#pragma once

#include "output/ContentModel.h"
#include "reader/WholeElements.h"

#include <pugixml.hpp>

namespace HTML {

// The list a list-block is to a screen reader: ol when every item's label is a number or a
// letter with its punctuation ("1.", "b)", "(iv)"); dl when the labels are terms, words
// rather than bullets or numbers (some may be empty); else ul. The labels themselves stay
// visible as the FO writes them; the list style is none.
Tag listTagOf(pugi::xml_node listBlock, const WholeElements& wholes);

}  // namespace HTML
