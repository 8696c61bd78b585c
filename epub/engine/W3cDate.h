#pragma once

#include <string_view>

namespace EPUB::engine {

// True for a date of the W3C profile of ISO 8601 that OPF 2.0 prescribes for dc:date:
// YYYY, YYYY-MM, YYYY-MM-DD, or YYYY-MM-DDThh:mm[:ss[.s...]] with Z or +hh:mm / -hh:mm;
// every field in its range, the day within its month.
bool isW3cDate(std::string_view text);

}  // namespace EPUB::engine
