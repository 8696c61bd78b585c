/*
 * Hands out ids for one output document: take records the id it returns, while unique and
 * generated leave that to claim.
 */
#include "render/IdRegistry.h"

#include <html/HTMLEngine.h>

#include <algorithm>

namespace HTML {

std::string IdRegistry::take(std::string_view foId)
{
    if (foId.empty()) return {};
    std::string id = xhtmlId(foId);
    if (!written_.insert(id).second) return {};
    return id;
}

std::string IdRegistry::unique(const std::string& id)
{
    if (!taken(id)) return id;
    int& next = nextSuffix_[id];
    // A new entry starts at 0, so the first suffix tried is 2.
    next = std::max(next, 2);
    std::string candidate;
    do candidate = id + "-" + std::to_string(next++);
    while (taken(candidate));
    return candidate;
}

std::string IdRegistry::generated(std::string_view prefix, int number) const
{
    std::string id = std::string(prefix) + "-" + std::to_string(number);
    while (taken(id)) id += 'x';
    return id;
}

}  // namespace HTML
