#include "engine/ChapterPlan.h"

#include "engine/ChapterNames.h"
#include "engine/FoTree.h"
#include "engine/XhtmlEstimate.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>

namespace EPUB::engine {
namespace {

// "name" for "name.html".
std::string continuationStem(const std::string& fileName, std::string_view extension)
{
    return fileName.ends_with(extension) ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
}

class Planner {
public:
    Planner(const BookmarkIndex& bookmarks, const PlanOptions& options)
        : bookmarks_(bookmarks), options_(options), namer_(options.extension)
    {
        plan_.frontFileName =
            options.frontFileName.empty() ? EPUB::engine::frontFileName(options.extension) : options.frontFileName;
        partFile_ = plan_.frontFileName;
    }

    void visitPageSequence(const Xml::Element* pageSequence)
    {
        std::string_view id = pageSequence->attributeUtf8("id");
        // The page-sequence is not rendered itself, so its id is not a link target.
        if (!id.empty() && seen_.insert(std::string(id)).second && bookmarks_.isDestination(id))
            startChapter(pageSequence, true, id);
        for (Xml::Element* flow : childElementsNamed(pageSequence, "flow")) visitFlow(flow);
    }

    ChapterPlan finish()
    {
        plan_.estimatedBytes.push_back(partBytes_);  // the last part's
        return std::move(plan_);
    }

private:
    struct Frame {
        Xml::ElementView element;
        Xml::ElementView next;  // the child element to visit next
        bool blockContext;      // every element from the flow down to this one is a block container
        bool cutContext;        // every element from the flow down to this one is cuttable
        // A continuation never begins at a first child, so the part it ends holds at least one
        // whole child of the element: never an empty list or table body.
        bool childSeen = false;
        // What a continuation that begins inside it repeats of it (a table's columns and header).
        std::size_t repeatedBytes = 0;
    };

    // What the walk knows of each element it visits, in the order it visits them. Four bytes
    // a count, saturated, are enough against a target of kilobytes, and halve what a flow of
    // a million elements costs.
    struct Measure {
        std::uint32_t own = 0;  // its estimated bytes without its children's
        // With those of its content up to the first place inside it where a continuation or
        // a chapter may begin: what a part must take in with it.
        std::uint32_t unit = 0;
    };

    static std::uint32_t saturated(std::size_t bytes)
    {
        return static_cast<std::uint32_t>(std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
    }

    void visitFlow(const Xml::Element* flow)
    {
        // A flow's id is not rendered as an element of its own, so it is no link target.
        if (std::string_view id = flow->attributeUtf8("id"); !id.empty()) seen_.insert(std::string(id));
        measureFlow(flow);
        std::size_t visited = 0;
        std::vector<Frame> stack;
        Xml::ElementView top = flow->view();
        stack.push_back(Frame{top, top.firstChildElement(), true, true});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (!frame.next) {
                stack.pop_back();
                continue;
            }
            Xml::ElementView child = frame.next;
            frame.next = child.nextSiblingElement();
            std::string_view name = child.localNameUtf8();
            if (isOutOfFlow(name)) {
                // Left out of the chapters, so the elements around it must be written open.
                markBranch(stack);
                continue;
            }
            const Measure& measure = measures_[visited++];
            std::string_view id = child.attributeUtf8("id");
            if (startsChapter(frame.blockContext, name, id)) {
                startChapter(child.element(), false, id);
                markBranch(stack);
            } else if (frame.cutContext && frame.childSeen &&
                       canStartContinuation(frame.element.localNameUtf8(), name) &&
                       partBytes_ + measure.unit > options_.continuationTarget) {
                // Before the unit that would take the part past the target, so that a part
                // outgrows it only by a unit that cannot be cut.
                continueChapter(child.element());
                for (const Frame& open : stack) partBytes_ += open.repeatedBytes;
                markBranch(stack);
            }
            if (repeatsAfterCut(frame.element, name)) frame.repeatedBytes += measure.unit;
            frame.childSeen = true;
            partBytes_ += measure.own;
            recordId(id);
            bool blockContext = frame.blockContext && isBlockContainer(name);
            bool cutContext = frame.cutContext && isCuttable(name);
            stack.push_back(Frame{child, child.firstChildElement(), blockContext, cutContext});
        }
    }

    bool startsChapter(bool blockContext, std::string_view name, std::string_view id) const
    {
        return blockContext && !id.empty() && canStartChapter(name) && bookmarks_.isDestination(id) &&
               seen_.find(id) == seen_.end();
    }

    // Measures the flow's elements before the walk cuts it, so that a cut can fall before a
    // unit too large for the rest of the part: the same visits in the same order.
    void measureFlow(const Xml::Element* flow)
    {
        struct Open {
            Xml::ElementView element;
            Xml::ElementView next;
            std::size_t index;  // in measures_; none for the flow
            bool blockContext;
            bool cutContext;
            bool keeps;           // its linefeeds are kept
            bool isStart;         // it starts a chapter
            bool closed = false;  // its unit is complete
            bool childSeen = false;
        };
        constexpr std::size_t kFlow = static_cast<std::size_t>(-1);
        measures_.clear();
        // Destinations met on the way, which the walk will have seen by then.
        StringSet destinations;
        std::vector<Open> stack;
        Xml::ElementView top = flow->view();
        stack.push_back(Open{top, top.firstChildElement(), kFlow, true, true, flowKeepsLinefeeds(flow), false});
        while (!stack.empty()) {
            Open& open = stack.back();
            if (open.next) {
                Xml::ElementView child = open.next;
                open.next = child.nextSiblingElement();
                std::string_view name = child.localNameUtf8();
                if (isOutOfFlow(name)) continue;
                std::string_view id = child.attributeUtf8("id");
                bool isStart =
                    startsChapter(open.blockContext, name, id) && destinations.find(id) == destinations.end();
                if (!id.empty() && bookmarks_.isDestination(id)) destinations.insert(std::string(id));
                if (open.cutContext && open.childSeen && canStartContinuation(open.element.localNameUtf8(), name))
                    open.closed = true;
                open.childSeen = true;
                bool keeps = keepsLinefeeds(child, open.keeps);
                std::size_t own = estimatedBytes(child, keeps);
                measures_.push_back(Measure{saturated(own), saturated(own)});
                stack.push_back(Open{child, child.firstChildElement(), measures_.size() - 1,
                                     open.blockContext && isBlockContainer(name), open.cutContext && isCuttable(name),
                                     keeps, isStart});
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
            std::uint32_t& unit = measures_[parent.index].unit;
            unit = saturated(std::size_t{unit} + measures_[done.index].unit);
            parent.closed = done.closed;
        }
    }

    void startChapter(const Xml::Element* element, bool atPageSequence, std::string_view id)
    {
        ChapterStart start;
        start.element = element;
        start.atPageSequence = atPageSequence;
        start.id = std::string(id);
        start.index = bookmarks_.positionOf(id);
        start.fileName = namer_.nameFor(id);
        beginPart(start.fileName);
        chapterSlot_ = start.index;
        plan_.starts.push_back(std::move(start));
    }

    void continueChapter(const Xml::Element* element)
    {
        ChapterStart start;
        start.element = element;
        start.continuation = true;
        start.index = chapterSlot_;
        const std::string file = partFile_;
        const int part = partNumber_ + 1;
        start.fileName = namer_.continuationName(continuationStem(file, options_.extension), part);
        beginPart(file);
        partNumber_ = part;
        plan_.starts.push_back(std::move(start));
    }

    void beginPart(const std::string& chapterFile)
    {
        plan_.estimatedBytes.push_back(partBytes_);  // of the part that ends here
        partFile_ = chapterFile;
        partNumber_ = 1;
        partBytes_ = kFileBytes;
    }

    // Each element is marked once: the walk up stops at the first one already marked.
    void markBranch(const std::vector<Frame>& stack)
    {
        for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame)
            if (!plan_.branches.insert(frame->element.element()).second) break;
    }

    void recordId(std::string_view id)
    {
        if (id.empty()) return;
        seen_.insert(std::string(id));
        plan_.chapterOfId.emplace(std::string(id), plan_.starts.size());
    }

    const BookmarkIndex& bookmarks_;
    const PlanOptions& options_;
    ChapterPlan plan_;
    ChapterNamer namer_;
    StringSet seen_;
    // The chapter being planned: its first file, the number of its latest part, and the
    // estimated bytes of that part so far.
    std::string partFile_;
    int partNumber_ = 1;
    std::size_t partBytes_ = kFileBytes;
    int chapterSlot_ = kFrontSlot;
    // Of the flow being walked, one an element: a deque grows without moving them, so a flow of
    // a million elements is never held twice while it is measured.
    std::deque<Measure> measures_;
};

}  // namespace

const std::string& ChapterPlan::fileOfChapter(std::size_t chapter) const
{
    return chapter == 0 ? frontFileName : starts[chapter - 1].fileName;
}

bool canStartChapter(std::string_view localName)
{
    return localName == "block" || localName == "block-container" || localName == "table-and-caption" ||
           localName == "table" || localName == "list-block";
}

bool canStartContinuation(std::string_view parent, std::string_view child)
{
    if (parent == "list-block") return child == "list-item";
    if (parent == "table-body") return child == "table-row";
    return (parent == "flow" || isBlockContainer(parent)) && canStartChapter(child);
}

bool isCuttable(std::string_view localName)
{
    return isBlockContainer(localName) || localName == "list-block" || localName == "table" ||
           localName == "table-body";
}

bool repeatsAfterCut(Xml::ElementView table, std::string_view child)
{
    if (table.localNameUtf8() != "table") return false;
    if (child == "table-column") return true;
    if (child == "table-header") return table.attributeUtf8("table-omit-header-at-break") != "true";
    if (child == "table-footer") return table.attributeUtf8("table-omit-footer-at-break") != "true";
    return false;
}

bool isOutOfFlow(std::string_view localName) { return localName == "marker"; }

bool isBlockContainer(std::string_view localName)
{
    return localName == "block" || localName == "block-container" || localName == "wrapper";
}

ChapterPlan planChapters(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                         const PlanOptions& options)
{
    Planner planner(bookmarks, options);
    for (const Xml::Element* pageSequence : pageSequences) planner.visitPageSequence(pageSequence);
    return planner.finish();
}

}  // namespace EPUB::engine
