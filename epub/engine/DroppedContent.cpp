/*
 * Gathers kinds in a set under a lock, so repeats collapse into one entry.
 */
#include "engine/DroppedContent.h"

namespace EPUB::engine {

void DroppedContent::add(const std::string& what)
{
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.insert(what);
}

std::string DroppedContent::kinds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string list;
    for (const std::string& kind : kinds_) list += (list.empty() ? "" : ", ") + kind;
    return list;
}

void DroppedContent::report(const std::function<void(const std::string&)>& warning) const
{
    if (!warning) return;
    // kinds() has released the lock by the time the callback runs, so a callback that calls add()
    // does not deadlock.
    const std::string list = kinds();
    if (!list.empty())
        warning("left out of the book because it could run in a reader or reach outside the book: " + list);
}

}  // namespace EPUB::engine
