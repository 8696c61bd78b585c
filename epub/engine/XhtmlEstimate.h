#pragma once

#include <xml/Dom.h>

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace EPUB::engine {

// What a content file holds before any flow content: the document type, the head, the
// base style rules and the class rules of a short chapter.
inline constexpr std::size_t kFileBytes = 2000;

// Whether an element's linefeeds are kept, from its linefeed-treatment and white-space
// attributes (empty when absent) and its parent's answer, as the renderer resolves it: an
// explicit linefeed-treatment wins ("inherit" takes the parent's), then the white-space
// shorthand ("pre" keeps them, "normal" treats them as spaces, any other value sets nothing),
// else the inherited value.
bool keepsLinefeeds(std::string_view linefeedTreatment, std::string_view whiteSpace, bool parentKeeps);
// Whether the linefeeds of a flow are kept: set on the page-sequence or the root.
bool flowKeepsLinefeeds(const Xml::Element* flow);

// About what text adds to its XHTML file: its bytes escaped, a kept linefeed as a line of a
// listing and a tab as the spaces it becomes.
std::size_t textBytes(std::string_view text, bool linefeedsKept);

// One element as the chapter plan measures it, read in one pass over its attributes and one
// over its children.
struct ElementEstimate {
    std::string_view id;  // empty when it has none
    bool keepsLinefeeds = false;
    // About what it adds to its XHTML file without its child elements, counted as the
    // renderer writes it: its tags and class, the id and link it carries, and its own text.
    // An image's data: URI is left out: it goes into a file of its own.
    std::size_t bytes = 0;
};
ElementEstimate estimateElement(pugi::xml_node element, bool parentKeepsLinefeeds);

}  // namespace EPUB::engine
