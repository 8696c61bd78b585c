#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace EPUB::engine {

// What one conversion left out of the book because it could run in a reader or reach outside
// the book (an SVG script, an event handler, a remote reference), so that the user is told
// once per document, not once per drawing. Safe to fill from several threads.
class DroppedContent {
public:
    void add(const std::string& what);
    // One warning naming each kind left out, when anything was.
    void report(const std::function<void(const std::string&)>& warning) const;
    // The kinds left out, comma-separated in sorted order; empty when nothing was.
    std::string kinds() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> kinds_;  // sorted, so that the warning is the same on every run
};

}  // namespace EPUB::engine
