#include "SubtreeRuns.h"

namespace Xml::Detail {

namespace {

// One element and its end: where the next element after its subtree starts.
struct Span {
    pugi::xml_node element;
    int depth = 0;
    std::size_t end = 0;
};

class RunCutter {
public:
    RunCutter(std::size_t target, const char* buffer) : target_(target), buffer_(buffer) {}

    // A child element is as large as the bytes up to the next child element, or to the end
    // of its parent for the last; text and comments between count for nothing but go in a run.
    void cutChildren(const Span& parent, std::vector<Span>& large, std::vector<SiblingRun>& runs) const
    {
        const int depth = parent.depth + 1;
        pugi::xml_node uncovered = parent.element.first_child();  // the first child in no run yet
        std::size_t runBytes = 0;
        auto endRun = [&](pugi::xml_node stop) {
            if (uncovered != stop) runs.push_back(SiblingRun{uncovered, stop, depth});
            uncovered = stop;
            runBytes = 0;
        };
        // An element is measured once the next one starts.
        pugi::xml_node element;
        std::size_t elementStart = 0;
        auto measure = [&](std::size_t end) {
            const std::size_t bytes = end > elementStart ? end - elementStart : 0;
            if (bytes > target_) {
                endRun(element);
                large.push_back(Span{element, depth, end});
                uncovered = element.next_sibling();
                return;
            }
            runBytes += bytes;
            if (runBytes >= target_) endRun(element.next_sibling());
        };
        for (pugi::xml_node child = parent.element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const std::size_t start = startOf(child);
            if (element) measure(start);
            element = child;
            elementStart = start;
        }
        if (element) measure(parent.end);
        endRun(pugi::xml_node());
    }

private:
    std::size_t startOf(pugi::xml_node element) const { return static_cast<std::size_t>(element.name() - buffer_) - 1; }

    std::size_t target_;
    const char* buffer_;
};

}  // namespace

std::vector<SiblingRun> cutIntoRuns(pugi::xml_node top, int depth, std::size_t end, std::size_t target,
                                    const char* buffer, const std::function<bool(pugi::xml_node, int)>& large)
{
    const RunCutter cutter(target, buffer);
    std::vector<SiblingRun> runs;
    std::vector<Span> open{Span{top, depth, end}};
    std::vector<Span> found;
    while (!open.empty()) {
        const Span span = open.back();
        open.pop_back();
        found.clear();
        cutter.cutChildren(span, found, runs);
        for (const Span& element : found)
            if (large(element.element, element.depth)) open.push_back(element);
    }
    return runs;
}

}  // namespace Xml::Detail
