#include "engine/FlowMeasure.h"

#include "engine/FlowNodes.h"
#include "engine/WorkerPool.h"
#include "engine/XhtmlEstimate.h"

#include <algorithm>
#include <cstddef>

namespace EPUB::engine {
namespace {

std::uint32_t saturated(std::size_t bytes, std::size_t most)
{
    return static_cast<std::uint32_t>(std::min(bytes, most));
}

}  // namespace

FlowMeasure measureFlow(const Xml::Element* flow, const BookmarkIndex& bookmarks,
                        const std::unordered_set<std::string_view>& seenBefore)
{
    struct Open {
        pugi::xml_node element;
        pugi::xml_node next;
        std::size_t index;  // in the measures; none for the flow
        FlowName name;
        bool blockContext;
        bool cutContext;
        bool keeps;           // its linefeeds are kept
        bool isStart;         // it starts a chapter
        bool closed = false;  // its unit is complete
        bool childSeen = false;
    };
    constexpr std::size_t kFlow = static_cast<std::size_t>(-1);
    FlowMeasure measure;
    // Destinations met on the way, which the plan's walk will have seen by then.
    std::unordered_set<std::string_view> destinations;
    std::vector<Open> stack;
    const pugi::xml_node top(flow->view().handle());
    stack.push_back(
        Open{top, firstChildElement(top), kFlow, FlowName::Flow, true, true, flowKeepsLinefeeds(flow), false});
    while (!stack.empty()) {
        Open& open = stack.back();
        if (open.next) {
            const pugi::xml_node child = open.next;
            open.next = nextSiblingElement(child);
            const FlowName name = flowNameOf(child);
            if (isOutOfFlow(name)) {
                measure.elements.push_back(ElementMeasure{0, 0, 0, static_cast<std::uint32_t>(name)});
                continue;
            }
            const ElementEstimate estimate = estimateElement(child, open.keeps);
            const std::string_view id = estimate.id;
            bool isStart = false;
            if (!id.empty() && bookmarks.isDestination(id)) {
                const bool first = destinations.insert(id).second;
                isStart = first && open.blockContext && canStartChapter(name) && !seenBefore.count(id);
                if (isStart) measure.startIds.push_back(id);
            }
            if (open.cutContext && open.childSeen && canStartContinuation(open.name, name)) open.closed = true;
            open.childSeen = true;
            measure.elements.push_back(ElementMeasure{saturated(estimate.bytes, ElementMeasure::kMaxOwn), !id.empty(),
                                                      saturated(estimate.bytes, ElementMeasure::kMaxUnit),
                                                      static_cast<std::uint32_t>(name)});
            stack.push_back(Open{child, firstChildElement(child), measure.elements.size() - 1, name,
                                 open.blockContext && isBlockContainer(name), open.cutContext && isCuttable(name),
                                 estimate.keepsLinefeeds, isStart});
            continue;
        }
        const Open done = open;
        stack.pop_back();
        if (stack.empty()) continue;
        Open& parent = stack.back();
        if (parent.index == kFlow || parent.closed) continue;
        if (done.isStart) {
            parent.closed = true;
            continue;
        }
        ElementMeasure& enclosing = measure.elements[parent.index];
        enclosing.unit =
            saturated(std::size_t{enclosing.unit} + measure.elements[done.index].unit, ElementMeasure::kMaxUnit);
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

FlowMeasures::FlowMeasures(std::vector<const Xml::Element*> flows, const BookmarkIndex& bookmarks, unsigned threads)
    : flows_(std::move(flows)), bookmarks_(bookmarks)
{
    if (threads > 1 && flows_.size() > 1) ahead_ = std::make_unique<Ahead>(threads);
}

FlowMeasures::~FlowMeasures() = default;

FlowMeasure FlowMeasures::next()
{
    const Xml::Element* flow = flows_.at(taken_++);
    if (!ahead_) return measureFlow(flow, bookmarks_);
    Ahead& ahead = *ahead_;
    while (ahead.submitted < flows_.size() && ahead.submitted < taken_ - 1 + ahead.window) {
        const Xml::Element* later = flows_[ahead.submitted++];
        ahead.measuring.push_back(
            ahead.pool.submit([later, this](NoState&) { return measureFlow(later, bookmarks_); }));
    }
    FlowMeasure measure = ahead.measuring.front().get();
    ahead.measuring.pop_front();
    return measure;
}

}  // namespace EPUB::engine
