#pragma once

#include "output/ContentModel.h"
#include "reader/FoNames.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace HTML {

// What an FO object is to the renderer.
enum class Role : std::uint8_t { Skip, Transparent, Block, Inline, Leaf };

// The objects that make block-level boxes.
bool isBlockLevel(FoKind kind);
// Reference areas (7.11.7): their children measure indents from their own content edge.
inline bool isReferenceArea(FoKind kind)
{
    return kind == FoKind::BlockContainer || kind == FoKind::TableCell || kind == FoKind::InlineContainer;
}
Role roleOf(FoKind kind);

// What the pre-pass learnt of one element (by its order in the walk).
struct ElementFacts {
    bool holdsBlock = false;
    std::uint32_t textLength = 0;  // bytes of character data inside
    std::uint8_t blockDepth = 0;   // levels of block-level objects inside
    bool holdsUrl = false;         // its own text (not a nested block's) has a URL in it
};

// One open FO element while the renderer is inside it.
struct Frame {
    pugi::xml_node node;
    FoKind kind = FoKind::NotFo;
    Role role = Role::Skip;
    Tag tag = Tag::Div;
    bool element = false;  // writes an XHTML element of its own
    bool containsBlock = false;
    std::uint32_t textLength = 0;
    std::uint8_t blockDepth = 0;
    bool holdsUrl = false;
    bool link = false;
    bool shown = false;         // a link: a piece of its a was written
    bool pageCitation = false;  // a link: it held a page-number-citation, which the book drops
    std::size_t classId = 0;
    int open = -1;   // index in the writer's open elements while its element is open
    std::string id;  // XHTML id still to write (empty once written)
    std::string href;
    std::size_t startOffset = 0, contentOffset = 0;   // for dropping an empty block
    double childStartIndent = 0, childEndIndent = 0;  // the content edge for children
    bool inFlowArea = true;                           // no reference area stands between its box and the flow's
    int table = -1;                                   // Table frames: index in the table builder's stack
    int footnote = -1;                                // Footnote frames: the note's number
    bool footnoteMarker = false;                      // its link opens innermost, around the marker text
    bool rightToLeft = false;                         // bidi-override's direction
    bool afterInline = false;                         // Block frames: inline content came before it on its line
    std::string markerId;                             // Footnote frames: the id of the marker's link
    std::string language;                             // xml:lang to write, when it differs from the context's

    // Makes a reused frame the frame of a newly entered element: nothing of its last
    // occupant may leak in. Strings keep their storage.
    void reset(pugi::xml_node entered, FoKind enteredKind, const ElementFacts& facts);
};

// The frames of the open elements, innermost last. Frames are reused, so that their
// strings keep their storage from one element to the next.
class FrameStack {
public:
    FrameStack() { frames_.reserve(64); }
    Frame& push()
    {
        if (depth_ == frames_.size()) frames_.emplace_back();
        return frames_[depth_++];
    }
    void pop() { --depth_; }
    std::size_t depth() const { return depth_; }
    bool empty() const { return depth_ == 0; }
    Frame& operator[](std::size_t i) { return frames_[i]; }
    const Frame& operator[](std::size_t i) const { return frames_[i]; }
    Frame& top() { return frames_[depth_ - 1]; }
    int indexOf(const Frame& f) const { return static_cast<int>(&f - frames_.data()); }

private:
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
};

}  // namespace HTML
