#pragma once

#include "output/ContentModel.h"
#include "render/CssMapping.h"
#include "render/Frame.h"

#include <string>
#include <string_view>

namespace HTML {

struct RenderContext;

// Block-level objects (block, block-container, lists, table parts, float, the flow): the
// element each becomes, its class, the spaces between blocks (4.3.1), and the document
// title found among them.
class BlockWriter {
public:
    explicit BlockWriter(RenderContext& context) : c_(context) {}

    void enter(Frame& f);
    void exit(Frame& f);
    // fo:flow: the body's values come from the first flow; a flow unlike them gets a div.
    void enterFlow(Frame& f);
    void exitFlow(Frame& f);

    // Closes anonymous holders that stand in the way of `tag` and, where only table or
    // list structure may stand, opens anonymous ones that take it; false when it cannot stand.
    bool makeRoomFor(Tag tag);
    // Something other than a block was written last: no space-after waits for the next block.
    void contentWritten() { lastSpaceAfter_.valid = false; }

    // The first heading-like block's text, for the document's title (empty for none).
    const std::string& title() const { return title_; }
    // Whether any h1-h6 was written.
    bool headingsWritten() const { return headingsWritten_; }
    // Whether any ul or ol was written.
    bool listsWritten() const { return listsWritten_; }
    // Whether any dl was written.
    bool termListsWritten() const { return termListsWritten_; }

private:
    struct Precedence {
        bool force = false;
        int value = 0;
    };
    struct SpaceAfter {
        double points = 0;
        Precedence precedence;
        bool valid = false;  // the last thing written was a block with this space after it
    };
    static Precedence precedenceOf(const PropertyValue& v);

    CssRole roleOf(const Frame& f) const;
    // p, div, h1-h6 or a table element.
    Tag tagOf(Frame& f);
    void considerTitle(const Frame& f);
    // A listing's lines, each an element of its own (see ListingLines.h).
    void lineListing(const Frame& f);
    // The item of the term list `f` stands in, when the item's dd is still to open (or -1).
    int termItemOf(const Frame& f) const;
    // Opens the dd that takes the box of the term list's item (see TermItem).
    void openTermBox(Frame& item);

    RenderContext& c_;
    SpaceAfter lastSpaceAfter_;
    std::string title_;
    bool headingsWritten_ = false;   // the sheet resets h1-h6 to what the classes say
    bool listsWritten_ = false;      // and ul and ol to plain boxes
    bool termListsWritten_ = false;  // and dl and dd
    // A dl holds no element per item: the item's box goes to its dd, its id to its dt (or to
    // its dd when it has no label), and its space before, resolved on entry, to whichever
    // of the two stands first on the screen: the dt above a stacked label's dd, and both
    // when the dt floats beside it.
    struct TermItem {
        int frame = -1;
        bool discard = false;
        double points = -1;    // as SpaceBefore has it
        double ownSpace = 0;   // the item's space-before (points)
        double floatBase = 0;  // the margin a floated dt already stands below (points)
        bool termWritten = false;
    };
    double termListSpace_ = 0;  // the last dl's space before (points)
    // The largest space-after of the boxes that closed one after the other, ending where the
    // output was adjoiningEnd_: CSS collapses their bottom margins into one.
    double adjoiningAfter_ = 0;
    std::size_t adjoiningEnd_ = std::string::npos;
    TermItem termItem_;
    int termLabel_ = -1;  // the frame of the label being written as a dt
    bool bodyChosen_ = false;
    // A forced break from an empty block, waiting for the next block, and the frame of the
    // block that took it (which passes it on if it too turns out empty).
    bool breakPending_ = false;
    int breakHolder_ = -1;
};

}  // namespace HTML
