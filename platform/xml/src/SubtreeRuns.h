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

// The `target` for `bytes` of text on `threads`: several runs for each thread, so that a run
// that turns out slow to walk delays its thread little.
inline std::size_t runTargetFor(std::size_t bytes, unsigned threads)
{
    constexpr std::size_t kRunsPerThread = 32;
    return bytes / (std::size_t{threads} * kRunsPerThread);
}

// Cuts what lies below `top` (at `depth`; its subtree ends at byte `end` of the parsed text
// that starts at `buffer`) into runs of about `target` bytes, in no particular order. An
// element of more than `target` bytes goes to `large`, with its depth, and is cut in turn
// unless that gives false. Sizes come from where the elements start in the text, so only a
// tree parsed in place, and not edited since, is cut so.
std::vector<SiblingRun> cutIntoRuns(pugi::xml_node top, int depth, std::size_t end, std::size_t target,
                                    const char* buffer, const std::function<bool(pugi::xml_node, int)>& large);

}  // namespace Xml::Detail
