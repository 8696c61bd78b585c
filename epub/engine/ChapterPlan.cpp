#include "engine/ChapterPlan.h"

#include "engine/ChapterNames.h"
#include "engine/FoTree.h"

#include <algorithm>

namespace EPUB::engine {
namespace {

// Bytes an element's tags and class add to its XHTML, about: "<p class="c12">" and "</p>".
constexpr std::size_t kTagBytes = 24;

// What an element adds to its XHTML file, roughly: its tags, the id and link it carries, and
// its own character data. An image's data: URI is left out: it goes into a file of its own.
std::size_t estimatedBytes(Xml::ElementView element)
{
    std::size_t bytes = kTagBytes + 2 * element.attributeUtf8("id").size();
    // An internal link also names the file its target is in.
    if (std::size_t destination = element.attributeUtf8("internal-destination").size()) bytes += destination + 32;
    bytes += element.attributeUtf8("external-destination").size();
    for (Xml::NodeView node = element.firstChild(); node; node = node.nextSibling())
        if (node.isText()) {
            // As XHTML writes it: "&amp;", "&lt;", "&gt;".
            const std::string_view text = node.contentUtf8();
            bytes += text.size() + 4 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) +
                     3 * static_cast<std::size_t>(
                             std::count_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '>'; }));
        }
    return bytes;
}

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

    ChapterPlan finish() { return std::move(plan_); }

private:
    struct Frame {
        Xml::ElementView element;
        Xml::ElementView next;  // the child element to visit next
        bool blockContext;      // every element from the flow down to this one is a block container
        bool cutContext;        // every element from the flow down to this one is cuttable
        // A continuation never begins at a first child, so the part it ends holds at least one
        // whole child of the element: never an empty list or table body.
        bool childSeen = false;
    };

    void visitFlow(const Xml::Element* flow)
    {
        // A flow's id is not rendered as an element of its own, so it is no link target.
        if (std::string_view id = flow->attributeUtf8("id"); !id.empty()) seen_.insert(std::string(id));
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
            std::string_view id = child.attributeUtf8("id");
            if (frame.blockContext && !id.empty() && canStartChapter(name) && bookmarks_.isDestination(id) &&
                seen_.find(id) == seen_.end()) {
                startChapter(child.element(), false, id);
                markBranch(stack);
            } else if (partBytes_ >= options_.continuationTarget && frame.cutContext && frame.childSeen &&
                       canStartContinuation(frame.element.localNameUtf8(), name)) {
                continueChapter(child.element());
                markBranch(stack);
            }
            frame.childSeen = true;
            partBytes_ += estimatedBytes(child);
            recordId(id);
            bool blockContext = frame.blockContext && isBlockContainer(name);
            bool cutContext = frame.cutContext && isCuttable(name);
            stack.push_back(Frame{child, child.firstChildElement(), blockContext, cutContext});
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
        partFile_ = chapterFile;
        partNumber_ = 1;
        partBytes_ = 0;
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
    std::size_t partBytes_ = 0;
    int chapterSlot_ = kFrontSlot;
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
