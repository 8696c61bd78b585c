/*
 * Appends XHTML to one string and keeps a stack of the elements open in it. The stack is held
 * twice, in open_ and openTags_, which must grow and shrink together. A frame's open field is its
 * element's index in that stack, set when the start tag is written and put back to -1 when the
 * element is closed or rolled back.
 */
#include "render/XhtmlWriter.h"

#include "output/HtmlText.h"
#include "output/StyleSheet.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace HTML {

// extraAttributes is not exchanged: attributes waiting here go into the next start tag this object
// writes, whichever text it then holds. The frames' open indexes are not touched either, so they
// fit only the stack they were made for.
void XhtmlWriter::swap(XhtmlWriter& other)
{
    std::swap(out, other.out);
    std::swap(open_, other.open_);
    std::swap(openTags_, other.openTags_);
    std::swap(pendingSpace, other.pendingSpace);
    std::swap(lineStart, other.lineStart);
    std::swap(reopenPending, other.reopenPending);
    std::swap(breakPending, other.breakPending);
    std::swap(linkDepth_, other.linkDepth_);
    std::swap(areaHasContent, other.areaHasContent);
}

// No start tag is written for root, and it has no frame until adoptBottom gives it one.
void XhtmlWriter::restart(Tag root)
{
    open_.clear();
    openTags_.clear();
    open_.push_back({root, -1});
    openTags_.push_back(root);
    pendingSpace = false;
    lineStart = true;
    reopenPending = false;
    breakPending = false;
    linkDepth_ = 0;
}

void XhtmlWriter::adoptBottom(int frame)
{
    open_.front().frame = frame;
    (*frames_)[static_cast<std::size_t>(frame)].open = 0;
}

void XhtmlWriter::openElement(Tag tag, int frame, std::size_t classId, std::string_view id, std::string_view href)
{
    // Only the tag's existence in this form is asserted; whether it may nest here is for the
    // caller to ask through mayOpen.
    assert(existsIn(tag, form_));
    out += '<';
    out += tagName(tag);
    if (classId) {
        out += " class=\"";
        StyleSheet::appendClassName(out, classId);
        out += '"';
    }
    if (frame >= 0 && !(*frames_)[frame].language.empty()) {
        out += " xml:lang=\"";
        appendEscapedAttribute(out, (*frames_)[frame].language);
        out += '"';
    }
    if (!id.empty()) {
        out += " id=\"";
        appendEscapedAttribute(out, id);
        out += '"';
    }
    // Copied unescaped, so the text must come escaped and with its leading space; clearing it
    // keeps it out of the following tag.
    if (!extraAttributes.empty()) {
        out += extraAttributes;
        extraAttributes.clear();
    }
    if (tag == Tag::A) {
        out += " href=\"";
        appendEscapedAttribute(out, href);
        out += '"';
        ++linkDepth_;
    }
    out += '>';
    open_.push_back({tag, frame});
    openTags_.push_back(tag);
    if (frame >= 0) (*frames_)[frame].open = static_cast<int>(open_.size()) - 1;
}

void XhtmlWriter::closeTop()
{
    OpenElement e = open_.back();
    open_.pop_back();
    openTags_.pop_back();
    out += "</";
    out += tagName(e.tag);
    out += '>';
    if (e.tag == Tag::A) --linkDepth_;
    if (e.frame >= 0) {
        Frame& f = (*frames_)[e.frame];
        f.open = -1;
        if (f.role == Role::Inline) reopenPending = true;
    }
}

// With five elements open, closeDownTo(2) closes three and leaves two; an index at or past the
// count closes nothing.
void XhtmlWriter::closeDownTo(int openIndex)
{
    while (static_cast<int>(open_.size()) > openIndex) closeTop();
}

void XhtmlWriter::closeInlines()
{
    // In a div holding an anonymous p with a span, the span and the p are closed and the div
    // stays; a p that belongs to a frame also ends the loop.
    while (!open_.empty()) {
        const OpenElement& top = open_.back();
        bool anonymousParagraph = top.tag == Tag::P && top.frame < 0;
        if (!isInlineTag(top.tag) && !anonymousParagraph) break;
        // A block written as a span (in a term) holds the block that comes next.
        if (top.frame >= 0 && (*frames_)[top.frame].role == Role::Block) break;
        closeTop();
    }
    pendingSpace = false;
    lineStart = true;
    breakPending = false;  // what follows starts a line of its own anyway
}

void XhtmlWriter::rollback(Frame& f)
{
    // The frame must still be open, as its index becomes the stack's new size. The text is cut
    // back, so no end tags are written and, unlike in closeTop, reopenPending is not set.
    out.resize(f.startOffset);
    // The element and anything still open inside it (anonymous holders) go together.
    const auto at = static_cast<std::size_t>(f.open);
    for (std::size_t i = at; i < open_.size(); ++i) {
        if (open_[i].frame >= 0) (*frames_)[open_[i].frame].open = -1;
        if (open_[i].tag == Tag::A) --linkDepth_;
    }
    open_.resize(at);
    openTags_.resize(at);
    f.open = -1;
}

bool XhtmlWriter::onlyColumnsSince(std::size_t offset) const
{
    // A table without rows can go when it wrote only its columns; a caption or stray
    // text in it is the reader's.
    std::string_view rest = std::string_view(out).substr(std::min(offset, out.size()));
    // Each pass takes off one col element; an offset at or past the end leaves nothing to check
    // and gives true.
    while (!rest.empty()) {
        if (rest.substr(0, 4) != "<col" || (rest.size() > 4 && rest[4] != '/' && rest[4] != ' ')) return false;
        std::size_t end = rest.find("/>");
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 2);
    }
    return true;
}

bool XhtmlWriter::isEmptyElement(const Frame& f) const
{
    // The first '>' from the frame's start has to be the last character: "<p>" passes, "<p>a" does
    // not.
    return out.size() >= f.startOffset && out.find('>', f.startOffset) == out.size() - 1;
}

}  // namespace HTML
