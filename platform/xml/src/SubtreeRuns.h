#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace Xml::Detail {

// Consecutive siblings whose subtrees one thread walks: from `first` up to, not including,
// `stop` (null past the last child); `depth` is theirs.
struct SiblingRun {
    pugi::xml_node first, stop;
    int depth = 0;
};

// Cuts what lies below `top` (at `depth`; its subtree ends at byte `end` of the parsed text
// that starts at `buffer`) into runs of about `target` bytes, in no particular order. An
// element of more than `target` bytes goes to `large`, with its depth, and is cut in turn
// unless that gives false. Sizes come from where the elements start in the text, so only a
// tree parsed in place, and not edited since, is cut so.
std::vector<SiblingRun> cutIntoRuns(pugi::xml_node top, int depth, std::size_t end, std::size_t target,
                                    const char* buffer, const std::function<bool(pugi::xml_node, int)>& large);

}  // namespace Xml::Detail
