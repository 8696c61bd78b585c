#include "engine/ChapterPlan.h"

#include "engine/ChapterNames.h"
#include "engine/FoTree.h"

namespace EPUB::engine {
namespace {

class Planner {
public:
    Planner(const BookmarkIndex& bookmarks, std::string_view extension) : bookmarks_(bookmarks), namer_(extension)
    {
        plan_.frontFileName = EPUB::engine::frontFileName(extension);
    }

    void visitPageSequence(const Xml::Element* pageSequence)
    {
        std::string_view id = pageSequence->attributeUtf8("id");
        // The page-sequence is not rendered itself, so its id is not a link target.
        if (!id.empty() && seen_.insert(std::string(id)).second && bookmarks_.isDestination(id))
            startChapter(pageSequence, true, id);
        for (Xml::Element* flow : childElementsNamed(pageSequence, "flow")) visitFlow(flow);
    }

    ChapterPlan finish() { return std::move(plan_); }

private:
    struct Frame {
        Xml::ElementView element;
        Xml::ElementView next;  // the child element to visit next
        bool blockContext;      // every element from the flow down to this one is a block container
    };

    void visitFlow(const Xml::Element* flow)
    {
        // A flow's id is not rendered as an element of its own, so it is no link target.
        if (std::string_view id = flow->attributeUtf8("id"); !id.empty()) seen_.insert(std::string(id));
        std::vector<Frame> stack;
        Xml::ElementView top = flow->view();
        stack.push_back(Frame{top, top.firstChildElement(), true});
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
            std::string_view id = child.attributeUtf8("id");
            if (frame.blockContext && !id.empty() && canStartChapter(name) && bookmarks_.isDestination(id) &&
                seen_.find(id) == seen_.end()) {
                startChapter(child.element(), false, id);
                markBranch(stack);
            }
            recordId(id);
            bool blockContext = frame.blockContext && isBlockContainer(name);
            stack.push_back(Frame{child, child.firstChildElement(), blockContext});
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
        plan_.starts.push_back(std::move(start));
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
    ChapterPlan plan_;
    ChapterNamer namer_;
    StringSet seen_;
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

bool isOutOfFlow(std::string_view localName) { return localName == "marker"; }

bool isBlockContainer(std::string_view localName)
{
    return localName == "block" || localName == "block-container" || localName == "wrapper";
}

ChapterPlan planChapters(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                         std::string_view extension)
{
    Planner planner(bookmarks, extension);
    for (const Xml::Element* pageSequence : pageSequences) planner.visitPageSequence(pageSequence);
    return planner.finish();
}

}  // namespace EPUB::engine
