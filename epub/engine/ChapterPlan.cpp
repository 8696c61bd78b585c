#include "engine/ChapterPlan.h"

#include "engine/ChapterNames.h"
#include "engine/FlowMeasure.h"
#include "engine/FlowNodes.h"
#include "engine/FoTree.h"
#include "engine/XhtmlEstimate.h"

#include <string_view>
#include <unordered_set>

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

    void visitPageSequence(const Xml::Element* pageSequence, const std::vector<Xml::Element*>& flows,
                           FlowMeasures& measures)
    {
        std::string_view id = pageSequence->attributeUtf8("id");
        // The page-sequence is not rendered itself, so its id is not a link target.
        if (!id.empty() && !seen(id)) {
            unrendered_.insert(std::string(id));
            if (bookmarks_.isDestination(id)) startChapter(pageSequence, true, id);
        }
        for (const Xml::Element* flow : flows) visitFlow(flow, measures);
    }

    ChapterPlan finish()
    {
        plan_.estimatedBytes.push_back(partBytes_);  // the last part's
        return std::move(plan_);
    }

private:
    struct Frame {
        pugi::xml_node element;
        pugi::xml_node next;  // the child element to visit next
        FlowName name;
        bool blockContext;  // every element from the flow down to this one is a block container
        bool cutContext;    // every element from the flow down to this one is cuttable
        // A continuation never begins at a first child, so the part it ends holds at least one
        // whole child of the element: never an empty list or table body.
        bool childSeen = false;
        // What a continuation that begins inside it repeats of it (a table's columns and header).
        std::size_t repeatedBytes = 0;
    };

    // The measure of the stretch the walk comes to. Made as if no id came before it: made
    // again without those that did.
    FlowMeasure nextMeasure(FlowMeasures& measures) const
    {
        FlowMeasure measure = measures.next();
        std::unordered_set<std::string_view> seenBefore;
        for (std::string_view id : measure.startIds)
            if (seen(id)) seenBefore.insert(id);
        if (!seenBefore.empty()) measure = measureFlow(measure.stretch, bookmarks_, seenBefore);
        return measure;
    }

    void visitFlow(const Xml::Element* flow, FlowMeasures& measures)
    {
        // A flow's id is not rendered as an element of its own, so it is no link target.
        if (std::string_view id = flow->attributeUtf8("id"); !id.empty()) unrendered_.insert(std::string(id));
        const Xml::ElementView view = flow->view();
        FlowMeasure flowMeasure = nextMeasure(measures);
        auto measured = flowMeasure.elements.cbegin();
        std::vector<Frame> stack;
        const pugi::xml_node top(view.handle());
        stack.push_back(Frame{top, firstChildElement(top), FlowName::Flow, true, true});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (!frame.next) {
                stack.pop_back();
                continue;
            }
            const pugi::xml_node child = frame.next;
            frame.next = nextSiblingElement(child);
            if (stack.size() == 1 && child == flowMeasure.stretch.end) {
                flowMeasure = nextMeasure(measures);
                measured = flowMeasure.elements.cbegin();
            }
            const ElementMeasure& measure = *measured++;
            const FlowName name = static_cast<FlowName>(measure.name);
            if (isOutOfFlow(name)) {
                // Left out of the chapters, so the elements around it must be written open.
                markBranch(view, stack);
                continue;
            }
            const std::string_view id = measure.hasId ? attributeOf(child, "id") : std::string_view();
            if (startsChapter(frame.blockContext, name, id)) {
                startChapter(view.sameDocument(child.internal_object()).element(), false, id);
                markBranch(view, stack);
            } else if (frame.cutContext && frame.childSeen && canStartContinuation(frame.name, name) &&
                       partBytes_ + measure.unit > options_.continuationTarget) {
                // Before the unit that would take the part past the target, so that a part
                // outgrows it only by a unit that cannot be cut.
                continueChapter(view.sameDocument(child.internal_object()).element());
                for (const Frame& open : stack) partBytes_ += open.repeatedBytes;
                markBranch(view, stack);
            }
            if (repeatsAfterCut(frame.element, frame.name, name)) frame.repeatedBytes += measure.unit;
            frame.childSeen = true;
            partBytes_ += measure.own;
            recordId(id);
            stack.push_back(Frame{child, firstChildElement(child), name, frame.blockContext && isBlockContainer(name),
                                  frame.cutContext && isCuttable(name)});
        }
    }

    bool startsChapter(bool blockContext, FlowName name, std::string_view id) const
    {
        return blockContext && !id.empty() && canStartChapter(name) && bookmarks_.isDestination(id) && !seen(id);
    }

    // Every id rendered so far is in chapterOfId; the others are kept apart.
    bool seen(std::string_view id) const
    {
        return plan_.chapterOfId.find(id) != plan_.chapterOfId.end() || unrendered_.find(id) != unrendered_.end();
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
    void markBranch(Xml::ElementView flow, const std::vector<Frame>& stack)
    {
        for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame)
            if (!plan_.branches.insert(flow.sameDocument(frame->element.internal_object()).element()).second) break;
    }

    void recordId(std::string_view id)
    {
        if (!id.empty()) plan_.chapterOfId.emplace(std::string(id), plan_.starts.size());
    }

    const BookmarkIndex& bookmarks_;
    const PlanOptions& options_;
    ChapterPlan plan_;
    ChapterNamer namer_;
    // The ids of page-sequences and flows: not rendered, but no chapter starts at them either.
    StringSet unrendered_;
    // The chapter being planned: its first file, the number of its latest part, and the
    // estimated bytes of that part so far.
    std::string partFile_;
    int partNumber_ = 1;
    std::size_t partBytes_ = kFileBytes;
    int chapterSlot_ = kFrontSlot;
};

}  // namespace

const std::string& ChapterPlan::fileOfChapter(std::size_t chapter) const
{
    return chapter == 0 ? frontFileName : starts[chapter - 1].fileName;
}

ChapterPlan planChapters(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                         const PlanOptions& options, unsigned threads)
{
    std::vector<std::vector<Xml::Element*>> flowsOf;
    std::vector<const Xml::Element*> flows;
    for (const Xml::Element* pageSequence : pageSequences) {
        flowsOf.push_back(childElementsNamed(pageSequence, "flow"));
        flows.insert(flows.end(), flowsOf.back().begin(), flowsOf.back().end());
    }
    FlowMeasures measures(flows, bookmarks, threads);
    Planner planner(bookmarks, options);
    for (std::size_t i = 0; i < pageSequences.size(); ++i)
        planner.visitPageSequence(pageSequences[i], flowsOf[i], measures);
    return planner.finish();
}

}  // namespace EPUB::engine
