#include "engine/DroppedContent.h"

namespace EPUB::engine {

void DroppedContent::add(const std::string& what)
{
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.insert(what);
}

void DroppedContent::report(const std::function<void(const std::string&)>& warning) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (kinds_.empty() || !warning) return;
    std::string message = "left out of the book because it could run in a reader or reach outside the book: ";
    bool first = true;
    for (const std::string& kind : kinds_) {
        if (!first) message += ", ";
        message += kind;
        first = false;
    }
    warning(message);
}

}  // namespace EPUB::engine
