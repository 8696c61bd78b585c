#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// One sentence for each kind of construct in the CSS that Adobe's reading engine (RMSDK)
// rejects, naming the line it first appears on: flexbox (display:flex or inline-flex, the
// flex properties), calc(), min(), max(), clamp(), viewport units and @media. RMSDK drops
// the whole stylesheet on some of them, so the user hears of each. Comments and strings are
// not looked into.
std::vector<std::string> adobeCssProblems(std::string_view css);

}  // namespace EPUB::engine
