#pragma once

#include "engine/BookmarkIndex.h"

#include <xml/Dom.h>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace EPUB::engine {

// What the chapter plan knows of each element of a flow it visits, in the order it visits
// them, in eight bytes: a flow of a million elements costs 8 MB while it is planned. The
// counts saturate, far above any target of a file's bytes; the name and whether the element
// has an id spare the plan's walk reading them again.
struct ElementMeasure {
    static constexpr std::size_t kMaxOwn = (std::size_t{1} << 31) - 1;
    static constexpr std::size_t kMaxUnit = (std::size_t{1} << 28) - 1;
    std::uint32_t own : 31;  // its estimated bytes without its children's
    std::uint32_t hasId : 1;
    // With those of its content up to the first place inside it where a continuation or a
    // chapter may begin: what a part must take in with it.
    std::uint32_t unit : 28;
    std::uint32_t name : 4;  // a FlowName
};
static_assert(sizeof(ElementMeasure) == 8);

// A run of a flow's children, from `first` to the element before `end` (null: to the last).
struct FlowStretch {
    const Xml::Element* flow = nullptr;
    pugi::xml_node first;
    pugi::xml_node end;
};

struct FlowMeasure {
    FlowStretch stretch;
    // One an element, a marker too (with nothing counted): a deque grows without moving them, so a flow of a million
    // elements is never held twice while it is measured.
    std::deque<ElementMeasure> elements;
    // The ids of the elements the measure took for chapter starts, in document order. Ids
    // met before the stretch start no chapter: a measure that took one of them must be made
    // again without it.
    std::vector<std::string_view> startIds;
};

// Measures the elements of a stretch of a flow before the plan cuts it, so that a cut can
// fall before a unit too large for the rest of the part: the same visits in the same order
// as the plan's walk. Reads only the tree and the bookmarks, so stretches may be measured on
// several threads at once. `seenBefore`: ids that start no chapter in it.
FlowMeasure measureFlow(const FlowStretch& stretch, const BookmarkIndex& bookmarks,
                        const std::unordered_set<std::string_view>& seenBefore = {});

// The measures of a book's flows, taken in document order, a stretch at a time. On several
// threads a flow is cut into stretches of about a megabyte, and those ahead of the one taken
// are measured on a pool meanwhile, a few for each thread, so the plan's own walk is all the
// caller does; on one, each flow is one stretch, measured when it is taken.
class FlowMeasures {
public:
    FlowMeasures(const std::vector<const Xml::Element*>& flows, const BookmarkIndex& bookmarks, unsigned threads);
    ~FlowMeasures();
    FlowMeasures(const FlowMeasures&) = delete;
    FlowMeasures& operator=(const FlowMeasures&) = delete;

    // The measure of the next stretch, made with no id seen before it. Each once, in order.
    FlowMeasure next();

private:
    struct Ahead;
    std::vector<FlowStretch> stretches_;
    const BookmarkIndex& bookmarks_;
    std::size_t taken_ = 0;
    std::unique_ptr<Ahead> ahead_;  // none on one thread
};

}  // namespace EPUB::engine
