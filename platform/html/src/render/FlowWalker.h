#pragma once

#include "reader/FoNames.h"

#include <pugixml.hpp>

#include <string_view>
#include <vector>

namespace HTML {

// Whether the content of an FO is reading content of a reflowable book. Static content,
// titles, markers, layout and page numbers are not.
inline bool isReadingContent(FoKind kind)
{
    switch (kind) {
    case FoKind::NotFo:
    case FoKind::Declarations:
    case FoKind::LayoutMasterSet:
    case FoKind::BookmarkTree:
    case FoKind::Title:
    case FoKind::StaticContent:
    case FoKind::FlowMap:
    case FoKind::Marker:
    case FoKind::RetrieveMarker:
    case FoKind::RetrieveTableMarker:
    case FoKind::PageNumber:
    case FoKind::PageNumberCitation:
    case FoKind::PageNumberCitationLast:
    case FoKind::IndexMarker:
    case FoKind::ChangeBarBegin:
    case FoKind::ChangeBarEnd:
    case FoKind::InitialPropertySet:
    case FoKind::ScalingValueCitation:
    case FoKind::FolioPrefix:
    case FoKind::FolioSuffix:
    case FoKind::MultiToggle:
        return false;
    default:
        return true;
    }
}

// Visits the reading content of an FO document in document order: the root, each
// page-sequence and every fo:flow in it, with their content. An explicit stack instead
// of recursion, so that no depth of input can exhaust the call stack.
//   visitor.enter(node, kind) -> bool: false skips the element's content (exit still follows)
//   visitor.exit(node, kind)
//   visitor.text(std::string_view)
template <class Visitor>
void walkFlows(pugi::xml_node root, Visitor& visitor)
{
    struct Open {
        pugi::xml_node node;
        pugi::xml_node next;
        FoKind kind;
    };
    std::vector<Open> stack;

    // Only some children of the outer objects are content.
    auto admits = [](FoKind parent, FoKind child) {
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
    };
    // 6.9.3: a multi-switch shows the case whose starting-state is show, else the first.
    auto chosenCase = [](pugi::xml_node sw) {
        pugi::xml_node first;
        for (pugi::xml_node c = sw.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || classify(c) != FoKind::MultiCase) continue;
            if (!first) first = c;
            if (std::string_view(c.attribute("starting-state").value()) == "show") return c;
        }
        return first;
    };

    FoKind rootKind = classify(root);
    if (rootKind == FoKind::NotFo) return;
    bool descend = visitor.enter(root, rootKind);
    if (!descend) {
        visitor.exit(root, rootKind);
        return;
    }
    stack.push_back({root, root.first_child(), rootKind});
    while (!stack.empty()) {
        Open& top = stack.back();
        pugi::xml_node child = top.next;
        if (!child) {
            Open done = top;
            stack.pop_back();
            visitor.exit(done.node, done.kind);
            continue;
        }
        top.next = child.next_sibling();
        pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (top.kind != FoKind::Root && top.kind != FoKind::PageSequence && top.kind != FoKind::PageSequenceWrapper)
                visitor.text(child.value());
            continue;
        }
        if (type != pugi::node_element) continue;
        FoKind kind = classify(child);
        if (!admits(top.kind, kind)) continue;
        if (top.kind == FoKind::MultiSwitch && kind == FoKind::MultiCase && child != chosenCase(top.node)) continue;
        if (visitor.enter(child, kind)) {
            stack.push_back({child, child.first_child(), kind});
        } else {
            visitor.exit(child, kind);
        }
    }
}

}  // namespace HTML
