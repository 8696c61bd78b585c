#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace HTML {

// Makes each line of a listing an element of its own, so that a line too long for the
// screen can hang under its start: the content from `from` on (written XHTML whose
// linefeeds are characters) is put in `listingStart` ("<span class=...>", the box that gives
// the hang its room) with `lineStart` before and "</span>" after every line, the linefeeds
// staying between the lines, so that a copy still gives the source lines. Inline elements
// open across a linefeed are closed before it and opened again after it, without their id.
// Leaves the content as it is, and returns false, when it holds anything but text, span, a,
// bdo, br and img.
bool splitListingLines(std::string& html, std::size_t from, std::string_view listingStart, std::string_view lineStart);

}  // namespace HTML
