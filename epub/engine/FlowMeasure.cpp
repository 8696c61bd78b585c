/*
 * Sizes the elements of flows before they are cut into parts. FlowMeasures splits the flows into
 * stretches once, in its constructor, and next() returns one measure for each in that order,
 * computed on the spot or taken from the front of a queue of futures. measureFlow walks a stretch
 * with an explicit stack: a finished child adds its unit to its parent's until a place to cut
 * closes the parent. The tasks point into the list of stretches, which must not change after
 * construction.
 */
#include "engine/FlowMeasure.h"

#include "engine/FlowNodes.h"
#include "engine/WorkerPool.h"
#include "engine/XhtmlEstimate.h"

#include <algorithm>
#include <cstddef>

namespace EPUB::engine {
namespace {

// The counts go into bit-fields, which drop high bits: 2^28 stored in the 28 bits of a unit would
// read back as 0.
std::uint32_t saturated(std::size_t bytes, std::size_t most)
{
    return static_cast<std::uint32_t>(std::min(bytes, most));
}

}  // namespace

FlowMeasure measureFlow(const FlowStretch& stretch, const BookmarkIndex& bookmarks,
                        const std::unordered_set<std::string_view>& seenBefore)
{
    // An element whose children are still being visited. Both contexts are inherited: each stays
    // true only while the element and its ancestors up to the flow all allow it, so nothing below
    // a table row is a place to cut.
    struct Open {
        pugi::xml_node element;
        pugi::xml_node next;
        std::size_t index;  // in the measures; none for the flow
        FlowName name;
        bool blockContext;
        bool cutContext;
        bool keeps;           // its linefeeds are kept
        bool isStart;         // it starts a chapter
        bool foreign;         // a foreign object or inside one: its names are not FO's
        bool closed = false;  // its unit is complete
        bool childSeen = false;
    };
    constexpr std::size_t kFlow = static_cast<std::size_t>(-1);
    FlowMeasure measure;
    measure.stretch = stretch;
    // Destinations met on the way, which the plan's walk will have seen by then.
    std::unordered_set<std::string_view> destinations;
    std::vector<Open> stack;
    const pugi::xml_node top(stretch.flow->view().handle());
    stack.push_back(
        Open{top, stretch.first, kFlow, FlowName::Flow, true, true, flowKeepsLinefeeds(stretch.flow), false, false});
    while (!stack.empty()) {
        Open& open = stack.back();
        if (stack.size() == 1 && open.next == stretch.end) open.next = pugi::xml_node();
        if (open.next) {
            const pugi::xml_node child = open.next;
            // Moved on before the child is pushed, since the push may reallocate the stack and
            // leave this reference dangling.
            open.next = nextSiblingElement(child);
            // An SVG <marker> is a drawing's arrowhead, no FO marker.
            const FlowName name = open.foreign ? FlowName::Other : flowNameOf(child);
            // A marker gets its entry but is not entered, and does not count as a child seen: a
            // block after it is still the first.
            if (isOutOfFlow(name)) {
                measure.elements.push_back(ElementMeasure{0, 0, 0, static_cast<std::uint32_t>(name)});
                continue;
            }
            const ElementEstimate estimate = estimateElement(child, open.keeps);
            const std::string_view id = estimate.id;
            bool isStart = false;
            if (!id.empty() && bookmarks.isDestination(id)) {
                // Recorded even if this element cannot start a chapter, so a later one with the
                // same id cannot start one either.
                const bool first = destinations.insert(id).second;
                isStart = first && open.blockContext && canStartChapter(name) && !seenBefore.count(id);
                if (isStart) measure.startIds.push_back(id);
            }
            // The first child does not close its parent here, only a later one. A block of 100
            // bytes holding blocks of 40 and 60 has a unit of 100 + 40 = 140.
            if (open.cutContext && open.childSeen && canStartContinuation(open.name, name)) open.closed = true;
            open.childSeen = true;
            measure.elements.push_back(ElementMeasure{saturated(estimate.bytes, ElementMeasure::kMaxOwn), !id.empty(),
                                                      saturated(estimate.bytes, ElementMeasure::kMaxUnit),
                                                      static_cast<std::uint32_t>(name)});
            stack.push_back(Open{child, firstChildElement(child), measure.elements.size() - 1, name,
                                 open.blockContext && isBlockContainer(name), open.cutContext && isCuttable(name),
                                 estimate.keepsLinefeeds, isStart, open.foreign || name == FlowName::ForeignObject});
            continue;
        }
        const Open done = open;
        stack.pop_back();
        if (stack.empty()) continue;
        Open& parent = stack.back();
        if (parent.index == kFlow || parent.closed) continue;
        // A chapter begins at this child, so its bytes and those of the siblings after it stay out
        // of the parent's unit.
        if (done.isStart) {
            parent.closed = true;
            continue;
        }
        ElementMeasure& enclosing = measure.elements[parent.index];
        enclosing.unit =
            saturated(std::size_t{enclosing.unit} + measure.elements[done.index].unit, ElementMeasure::kMaxUnit);
        // A place to cut inside the child ends the parent's unit too: a table counts its columns,
        // its header and its body up to the second row, but no footer after that row.
        parent.closed = done.closed;
    }
    return measure;
}

}  // namespace EPUB::engine

namespace EPUB::engine {
namespace {

struct NoState {};

}  // namespace

struct FlowMeasures::Ahead {
    explicit Ahead(unsigned threads) : pool(threads), window(2 * std::size_t{threads}) {}
    std::deque<std::future<FlowMeasure>> measuring;
    WorkerPool<NoState> pool;
    std::size_t window;
    std::size_t submitted = 0;
};

namespace {

// About the bytes of a stretch worth a task of its own.
constexpr std::uintptr_t kStretchBytes = std::uintptr_t{1} << 20;

// Where an element's name lies in the parsed text, which holds the elements in document
// order: the distance between two is about the bytes between them, enough to share the work
// out (and a wrong guess only shares it out worse).
std::uintptr_t placeOf(pugi::xml_node element) { return reinterpret_cast<std::uintptr_t>(element.name()); }

// A flow without children still gets one stretch. With the first child at 0, others at 0.6, 1.1,
// 1.5 and 2.3 MiB give cuts at 1.1 and 2.3. Cuts fall only between the flow's own children, so one
// huge child stays whole.
void addStretches(const Xml::Element* flow, bool cut, std::vector<FlowStretch>& out)
{
    const pugi::xml_node first = firstChildElement(pugi::xml_node(flow->view().handle()));
    out.push_back(FlowStretch{flow, first, pugi::xml_node()});
    if (!cut || !first) return;
    std::uintptr_t start = placeOf(first);
    for (pugi::xml_node child = nextSiblingElement(first); child; child = nextSiblingElement(child)) {
        const std::uintptr_t place = placeOf(child);
        // The first test keeps the unsigned difference from wrapping.
        if (place <= start || place - start < kStretchBytes) continue;
        out.back().end = child;
        out.push_back(FlowStretch{flow, child, pugi::xml_node()});
        start = place;
    }
}

}  // namespace

FlowMeasures::FlowMeasures(const std::vector<const Xml::Element*>& flows, const BookmarkIndex& bookmarks,
                           unsigned threads)
    : bookmarks_(bookmarks)
{
    for (const Xml::Element* flow : flows) addStretches(flow, threads > 1, stretches_);
    if (threads > 1 && stretches_.size() > 1) ahead_ = std::make_unique<Ahead>(threads);
}

// Defaulted here, where Ahead is complete, as the unique_ptr needs to delete it.
FlowMeasures::~FlowMeasures() = default;

FlowMeasure FlowMeasures::next()
{
    const FlowStretch& stretch = stretches_.at(taken_++);
    if (!ahead_) return measureFlow(stretch, bookmarks_);
    Ahead& ahead = *ahead_;
    // The stretch wanted now is taken_ - 1. With 4 threads the window is 8: the first call submits
    // stretches 0 to 7, and each later call one more while any are left. Futures are pushed in
    // stretch order and one is popped a call, so the front is the wanted one.
    while (ahead.submitted < stretches_.size() && ahead.submitted < taken_ - 1 + ahead.window) {
        const FlowStretch* later = &stretches_[ahead.submitted++];
        ahead.measuring.push_back(
            ahead.pool.submit([later, this](NoState&) { return measureFlow(*later, bookmarks_); }));
    }
    FlowMeasure measure = ahead.measuring.front().get();
    ahead.measuring.pop_front();
    return measure;
}

}  // namespace EPUB::engine
