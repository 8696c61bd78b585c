#include "engine/ChapterCutter.h"

#include "engine/ChapterNames.h"
#include "engine/ChapterWrapper.h"
#include "engine/FlowNodes.h"
#include "engine/FoTree.h"

#include <core/XmlSpace.h>
#include <core/io/XmlWriter.h>
#include <html/HTMLEngine.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace EPUB::engine {
namespace {

using NamespaceDeclarations = std::vector<std::pair<std::string, std::string>>;

bool isNamespaceDeclaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// The wrapper binds these itself; repeating them on every flow would only add bytes.
bool isWrapperBinding(std::string_view name, std::string_view value)
{
    return (name == "xmlns:fo" && value == kFoNamespace) || (name == "xmlns:svg" && value == kSvgNamespace) ||
           (name == "xmlns:xf" && value == kExtensionNamespace) || (name == "xmlns:xc" && value == kContentNamespace);
}

// Declarations in scope at a page-sequence's flows that the fragment would otherwise lose:
// the wrapper replaces the root and the page-sequence, so prefixes they bound go with them,
// and so do the inherited properties they set (the root's font-size is the body text's).
NamespaceDeclarations inheritedDeclarations(const Xml::Element* pageSequence)
{
    std::vector<const Xml::Element*> holders;
    for (const Xml::Element* holder = pageSequence; holder; holder = holder->get_parent()) holders.push_back(holder);
    NamespaceDeclarations declarations;
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder) {
        const auto attributes = (*holder)->get_attributes();
        // Flattened onto the flow, a farther holder's property would beat a nearer holder's
        // shorthand that sets it: it goes.
        for (Xml::Attribute* attribute : attributes)
            std::erase_if(declarations, [&](const auto& d) {
                return HTML::shorthandSets(attribute->nameUtf8(), attribute->valueUtf8(), d.first);
            });
        for (Xml::Attribute* attribute : attributes) {
            std::string_view name = attribute->nameUtf8();
            // Text alignment stays behind: the body's is the reader's, and justified lines
            // without hyphenation gape on a phone.
            bool carried = HTML::isInheritedProperty(name) && name != "text-align" && name != "text-align-last";
            if (!isNamespaceDeclaration(name) && !carried) continue;
            auto same = std::find_if(declarations.begin(), declarations.end(),
                                     [&](const auto& declaration) { return declaration.first == name; });
            if (same != declarations.end())
                same->second = std::string(attribute->valueUtf8());
            else
                declarations.emplace_back(std::string(name), std::string(attribute->valueUtf8()));
        }
    }
    std::erase_if(declarations, [](const auto& d) { return isWrapperBinding(d.first, d.second); });
    return declarations;
}

class Cutter {
public:
    Cutter(const ChapterPlan& plan, const FragmentSink& sink) : plan_(plan), sink_(sink)
    {
        begin(ChapterFragment{plan.fileOfChapter(0), std::string(), 0, true, false, FragmentMarkup(),
                              plan.estimateOf(0)});
    }

    void visitPageSequence(const Xml::Element* pageSequence)
    {
        if (atNextStart(pageSequence)) startNextChapter();
        declarations_ = inheritedDeclarations(pageSequence);
        for (Xml::Element* flow : childElementsNamed(pageSequence, "flow")) visitFlow(flow);
    }

    void finish() { end(); }

private:
    // Only branches and chapter starts have wrappers (the plan made them); the walk looks
    // at every other child through views, so cutting makes no wrapper of its own.
    struct Frame {
        const Xml::Element* element;
        Xml::NodeView next;  // the child to visit next
    };

    void visitFlow(const Xml::Element* flow)
    {
        open_.push_back(Frame{flow, flow->view().firstChild()});
        openElement(flow, true, false);
        while (!open_.empty()) {
            Frame& frame = open_.back();
            if (!frame.next) {
                writer().endElement();
                open_.pop_back();
                continue;
            }
            const Xml::NodeView child = frame.next;
            frame.next = child.nextSibling();
            if (child.isText()) {
                if (!hasContent_ && !Core::isXmlSpaceOnly(child.contentUtf8())) hasContent_ = true;
                child.writeTo(writer());
                continue;
            }
            const Xml::ElementView element = child.element();
            if (!element) {
                current_.xml.copyNode(child);
                continue;
            }
            if (isOutOfFlow(flowNameOf(element.localNameUtf8()))) continue;
            const Xml::Element* planned = element.existingElement();
            if (planned && atNextStart(planned)) startNextChapter();
            hasContent_ = true;
            if (planned && plan_.branches.count(planned)) {
                // Never a foreign object: the plan opens no element inside a drawing or formula,
                // whose walks would see no marks.
                openElement(planned, false, false);
                open_.push_back(Frame{planned, element.firstChild()});
            } else {
                current_.xml.takeWhole(child);  // read from the tree by the worker that renders the chapter
            }
        }
    }

    bool atNextStart(const Xml::Element* element) const
    {
        return nextStart_ < plan_.starts.size() && plan_.starts[nextStart_].element == element;
    }

    // Closes the open elements in the chapter that ends and re-opens them, without their
    // ids, in the one that begins, so the content keeps its context.
    void startNextChapter()
    {
        for (std::size_t i = 0; i < open_.size(); ++i) writer().endElement();
        end();
        const ChapterStart& start = plan_.starts[nextStart_++];
        begin(ChapterFragment{start.fileName, start.id, start.index, false, start.continuation, FragmentMarkup(),
                              plan_.estimateOf(nextStart_)});
        for (const Frame& frame : open_) {
            openElement(frame.element, frame.element == open_.front().element, true);
            repeatTableParts(frame.element->view());
        }
    }

    // A table cut between rows keeps its columns and header in the part that goes on, so it
    // reads as the same table there.
    void repeatTableParts(Xml::ElementView table)
    {
        // Not a walk over the children of every open element: a flow may have a million.
        const pugi::xml_node node(table.handle());
        if (flowNameOf(node) != FlowName::Table) return;
        for (Xml::ElementView child = table.firstChildElement(); child; child = child.nextSiblingElement())
            if (repeatsAfterCut(node, FlowName::Table, flowNameOf(child.localNameUtf8()))) writeWithoutIds(child);
    }

    // A copy of the element, without the ids that belong to its first place.
    void writeWithoutIds(Xml::ElementView top)
    {
        struct Open {
            Xml::NodeView next;
            bool foreign;  // a foreign object or inside one
        };
        std::vector<Open> open;
        openElement(top.element(), false, true);
        open.push_back({top.firstChild(), false});
        while (!open.empty()) {
            const Xml::NodeView node = open.back().next;
            const bool foreign = open.back().foreign;
            if (!node) {
                writer().endElement();
                open.pop_back();
                continue;
            }
            open.back().next = node.nextSibling();
            const Xml::ElementView element = node.element();
            const FlowName name = !element || foreign ? FlowName::Other : flowNameOf(element.localNameUtf8());
            if (!element) {
                current_.xml.copyNode(node);
            } else if (!isOutOfFlow(name)) {
                openElement(element.element(), false, true);
                open.push_back({element.firstChild(), foreign || name == FlowName::ForeignObject});
            }
        }
    }

    void openElement(const Xml::Element* element, bool isFlow, bool reopened)
    {
        Core::IO::XmlWriter& writer = this->writer();
        writer.beginElementUtf8(element->qualifiedNameUtf8());
        auto attributes = element->get_attributes();
        if (isFlow)
            for (const auto& [name, value] : declarations_) {
                // Not what the flow sets itself, by the property or by a shorthand.
                bool own = false;
                for (Xml::Attribute* attribute : attributes)
                    own = own || attribute->nameUtf8() == name ||
                          HTML::shorthandSets(attribute->nameUtf8(), attribute->valueUtf8(), name);
                if (!own) writer.addAttributeUtf8(name, value);
            }
        for (Xml::Attribute* attribute : attributes) {
            if (reopened && attribute->nameUtf8() == "id") continue;
            writer.addAttributeUtf8(attribute->nameUtf8(), attribute->valueUtf8());
        }
    }

    Core::IO::XmlWriter& writer() { return current_.xml.writer(); }

    void begin(ChapterFragment fragment)
    {
        current_ = std::move(fragment);
        hasContent_ = false;
    }

    void end()
    {
        bool keep = !current_.front || hasContent_ || plan_.starts.empty();
        ChapterFragment fragment = std::move(current_);
        current_ = ChapterFragment();
        if (keep) sink_(fragment);
    }

    const ChapterPlan& plan_;
    std::size_t nextStart_ = 0;
    NamespaceDeclarations declarations_;
    std::vector<Frame> open_;
    ChapterFragment current_;
    bool hasContent_ = false;
    const FragmentSink& sink_;
};

}  // namespace

void cutChapters(const std::vector<Xml::Element*>& pageSequences, const ChapterPlan& plan, const FragmentSink& sink)
{
    Cutter cutter(plan, sink);
    for (const Xml::Element* pageSequence : pageSequences) cutter.visitPageSequence(pageSequence);
    cutter.finish();
}

std::vector<ChapterFragment> cutChapters(const std::vector<Xml::Element*>& pageSequences, const ChapterPlan& plan)
{
    std::vector<ChapterFragment> fragments;
    cutChapters(pageSequences, plan,
                [&fragments](ChapterFragment& fragment) { fragments.push_back(std::move(fragment)); });
    return fragments;
}

}  // namespace EPUB::engine
