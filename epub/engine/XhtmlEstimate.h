#pragma once

#include <xml/Dom.h>

#include <cstddef>

namespace EPUB::engine {

// What a content file holds before any flow content: the document type, the head, the
// base style rules and the class rules of a short chapter.
inline constexpr std::size_t kFileBytes = 2000;

// Whether the element's linefeeds are kept, given its parent's: linefeed-treatment and the
// white-space shorthand, both inherited.
bool keepsLinefeeds(Xml::ElementView element, bool parentKeeps);
// Whether the linefeeds of a flow are kept: set on the page-sequence or the root.
bool flowKeepsLinefeeds(const Xml::Element* flow);

// About what an element adds to its XHTML file, counted as the renderer writes it: its tags
// and class, the id and link it carries, its own character data escaped, a kept linefeed as
// a line of a listing and a tab as the spaces it becomes. An image's data: URI is left out:
// it goes into a file of its own.
std::size_t estimatedBytes(Xml::ElementView element, bool linefeedsKept);

}  // namespace EPUB::engine
