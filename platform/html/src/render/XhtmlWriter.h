#pragma once

#include "output/ContentModel.h"
#include "render/Frame.h"

#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// The XHTML being written and the elements open in it, with the state of the line that
// inline content continues. A footnote or a caption is written apart by swapping in a
// writer of its own (swap), and started afresh (restart).
class XhtmlWriter {
public:
    struct OpenElement {
        Tag tag;
        int frame;  // -1 for an anonymous element
    };

    XhtmlWriter(FrameStack& frames, DocumentForm form) : frames_(&frames), form_(form)
    {
        open_.reserve(64);
        openTags_.reserve(64);
    }

    // Exchanges everything written and open with `other` (a writer of the same frames).
    void swap(XhtmlWriter& other);
    // An empty stack of open elements with `root` outside it, at the start of a line.
    // The text and areaHasContent stay.
    void restart(Tag root);

    // Writes a start tag: class, xml:lang (the frame's, when it has one), id, then
    // extraAttributes, and href for an a.
    void openElement(Tag tag, int frame, std::size_t classId, std::string_view id, std::string_view href);
    void closeTop();
    // Closes the open element at openIndex and everything inside it.
    void closeDownTo(int openIndex);
    // Closes open inline elements and the anonymous paragraph: a block follows.
    void closeInlines();
    // Takes back an element that stayed empty, start tag and all.
    void rollback(Frame& f);

    // Whether `tag` may open inside the open elements.
    bool mayOpen(Tag tag) const
    {
        return existsIn(tag, form_) && HTML::mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), tag);
    }
    DocumentForm form() const { return form_; }
    bool empty() const { return open_.empty(); }
    std::size_t openCount() const { return open_.size(); }
    const OpenElement& top() const { return open_.back(); }
    const OpenElement& bottom() const { return open_.front(); }
    // Lets the outermost element (a caption written apart) belong to a frame.
    void adoptBottom(int frame);

    // Writes the space waiting before the next content, if one is.
    void flushSpace()
    {
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
    }
    // Whether the output since offset holds nothing but col elements.
    bool onlyColumnsSince(std::size_t offset) const;
    // Whether the frame's start tag is the last thing written.
    bool isEmptyElement(const Frame& f) const;
    int linkDepth() const { return linkDepth_; }

    std::string out;              // the XHTML written
    std::string extraAttributes;  // written into the next start tag
    bool pendingSpace = false;    // a space before the next word
    bool lineStart = true;        // nothing written on the line yet
    bool reopenPending = false;   // inlines closed for a block re-open before the next content
    bool breakPending = false;    // a dropped empty block ended the line: br before more inline content
    bool areaHasContent = false;  // anything written since the reference area began

private:
    FrameStack* frames_;
    DocumentForm form_;
    std::vector<OpenElement> open_;
    std::vector<Tag> openTags_;  // the tags of open_, for the content model
    int linkDepth_ = 0;
};

}  // namespace HTML
