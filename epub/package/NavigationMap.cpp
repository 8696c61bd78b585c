/*
 * Turns the pre-order bookmark list into NCX points in one pass, where an entry without a usable
 * target inherits the src of the point before it, so the entries must be handled in tree order.
 */
#include "package/NavigationMap.h"

#include <cstddef>

namespace EPUB {

NavigationMap buildNavigationMap(const NavigationTree& tree, const NavigationTargets& targets)
{
    NavigationMap map;
    std::unordered_map<std::string, int> playOrders;
    int count = 0;
    for (const NavigationEntry& entry : tree) {
        ++count;
        std::string src;
        if (auto target = targets.byDestination->find(entry.destination); target != targets.byDestination->end())
            src = target->second;
        else if (targets.byDestination->empty() && static_cast<std::size_t>(count) <= targets.filesByIndex->size())
            src = (*targets.filesByIndex)[static_cast<std::size_t>(count) - 1];
        // The fragment is cut off for the lookup, because the set holds bare file names.
        if (!src.empty() && targets.packageFiles && !targets.packageFiles->count(src.substr(0, src.find('#'))))
            src.clear();
        if (src.empty()) src = map.points.empty() ? targets.firstFile : map.points.back().src;

        // A known src keeps its number, and a new one gets the size before insertion plus one: a,
        // b, a yields 1, 2, 1.
        auto order = playOrders.emplace(src, static_cast<int>(playOrders.size()) + 1).first->second;
        map.points.push_back({"id-" + std::to_string(count), entry.depth, entry.label, src, order, entry.destination});
        if (entry.depth > map.depth) map.depth = entry.depth;
    }
    return map;
}

NavigationMap singlePointMap(const std::string& label, const std::string& src)
{
    NavigationMap map;
    map.points.push_back({"root", 1, label, src, 1});
    return map;
}

}  // namespace EPUB
