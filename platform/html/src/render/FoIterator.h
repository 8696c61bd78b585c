#pragma once

#include "reader/FoNames.h"
#include "reader/WholeElements.h"

#include <pugixml.hpp>

#include <cstdint>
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

// One step of a walk over the reading content.
struct FoEvent {
    // Dropped: an element inside the reading content that is none itself (a page number,
    // a marker): nothing of it is read, but links may lead to its ids.
    enum class Type : std::uint8_t { Enter, Exit, Text, Dropped };
    Type type = Type::Enter;
    pugi::xml_node node;  // Enter, Exit, Dropped: the element
    FoKind kind = FoKind::NotFo;
    std::string_view text;  // Text: the character data
};

// Walks the reading content of an FO document in document order: the root, each
// page-sequence and every fo:flow in it, with their content, as enter and exit events
// around each element and text events for its character data. An explicit stack instead
// of recursion, so that no depth of input can exhaust the call stack.
class FoIterator {
public:
    // `wholes` resolves each child it meets (WholeElements); it must outlive the walk.
    FoIterator(pugi::xml_node root, const WholeElements& wholes) : root_(root), wholes_(wholes) {}
    // A walk that keeps the kind of each element it meets in `kinds`, in the order met; or,
    // with `replay`, one over the same tree with the same skips as the walk that kept them,
    // which reads them back instead of naming each element again.
    FoIterator(pugi::xml_node root, const WholeElements& wholes, std::vector<FoKind>& kinds, bool replay)
        : root_(root), wholes_(wholes), kinds_(&kinds), replay_(replay)
    {
    }

    // The next event; false at the end.
    bool next(FoEvent& event);
    // After an Enter: the element's content is not visited, its Exit comes next.
    void skipContent()
    {
        if (!stack_.empty()) stack_.back().next = {};
    }

private:
    struct Open {
        pugi::xml_node node;
        pugi::xml_node next;
        FoKind kind;
    };
    FoKind kindOf(pugi::xml_node element);

    pugi::xml_node root_;
    const WholeElements& wholes_;
    std::vector<FoKind>* kinds_ = nullptr;
    bool replay_ = false;
    std::size_t replayed_ = 0;
    bool started_ = false;
    std::vector<Open> stack_;
};

}  // namespace HTML
