/*
 * Turns the tree into a stream of events, one for each call of next. The stack holds the open
 * elements, each with the child to look at next; when none is left, the element's Exit is given
 * and it is popped. Kinds can be recorded on one walk and read back by position on a second, which
 * works only if both walks meet the same elements in the same order.
 */
#include "render/FoIterator.h"

namespace HTML {

namespace {

// Only some children of the outer objects are content.
bool admits(FoKind parent, FoKind child)
{
    switch (parent) {
    case FoKind::Root:
        return child == FoKind::PageSequence || child == FoKind::PageSequenceWrapper;
    case FoKind::PageSequenceWrapper:
        return child == FoKind::PageSequence || child == FoKind::PageSequenceWrapper;
    case FoKind::PageSequence:
        return child == FoKind::Flow;
    default:
        return isReadingContent(child);
    }
}

// 6.9.3: a multi-switch shows the case whose starting-state is show, else the first.
pugi::xml_node chosenCase(pugi::xml_node sw, const WholeElements& wholes)
{
    pugi::xml_node first;
    for (pugi::xml_node met = sw.first_child(); met; met = met.next_sibling()) {
        const pugi::xml_node c = wholes.resolve(met);
        // Cases are resolved before they are compared, as next does with its children, so the node
        // returned can be matched against the child met there.
        if (c.type() != pugi::node_element || classify(c) != FoKind::MultiCase) continue;
        if (!first) first = c;
        if (std::string_view(c.attribute("starting-state").value()) == "show") return c;
    }
    return first;
}

bool holdsText(FoKind kind)
{
    // Text directly inside these outer objects, such as the whitespace between page-sequences, is
    // not content.
    return kind != FoKind::Root && kind != FoKind::PageSequence && kind != FoKind::PageSequenceWrapper;
}

}  // namespace

FoKind FoIterator::kindOf(pugi::xml_node element)
{
    if (!kinds_) return classify(element);
    // Past the end of the recorded list the element is classified directly.
    if (replay_) return replayed_ < kinds_->size() ? (*kinds_)[replayed_++] : classify(element);
    kinds_->push_back(classify(element));
    return kinds_->back();
}

bool FoIterator::next(FoEvent& event)
{
    if (!started_) {
        started_ = true;
        FoKind kind = kindOf(root_);
        // The stack is still empty here, so later calls return false too.
        if (kind == FoKind::NotFo) return false;
        stack_.push_back({root_, root_.first_child(), kind});
        event = {FoEvent::Type::Enter, root_, kind, {}};
        return true;
    }
    while (!stack_.empty()) {
        Open& top = stack_.back();
        const pugi::xml_node met = top.next;
        if (!met) {
            event = {FoEvent::Type::Exit, top.node, top.kind, {}};
            stack_.pop_back();
            return true;
        }
        // Advanced before anything is pushed, since a push may move the stack and leave top
        // dangling. The sibling is that of the node met, not of the one it resolves to.
        top.next = met.next_sibling();
        const pugi::xml_node child = wholes_.resolve(met);
        pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (!holdsText(top.kind)) continue;
            // The text is a view into the tree, which must outlive its use.
            event = {FoEvent::Type::Text, {}, FoKind::NotFo, child.value()};
            return true;
        }
        if (type != pugi::node_element) continue;
        // Taken before any check, so that elements then passed over also use up one recorded kind
        // and a replay stays in step.
        FoKind kind = kindOf(child);
        if (!admits(top.kind, kind)) {
            // A static-content in a page-sequence passes without an event, while a page-number in
            // a block is reported as Dropped, with no Exit to follow.
            if (!holdsText(top.kind)) continue;
            event = {FoEvent::Type::Dropped, child, kind, {}};
            return true;
        }
        if (top.kind == FoKind::MultiSwitch && kind == FoKind::MultiCase && child != chosenCase(top.node, wholes_))
            continue;
        stack_.push_back({child, child.first_child(), kind});
        event = {FoEvent::Type::Enter, child, kind, {}};
        return true;
    }
    return false;
}

}  // namespace HTML
