// table-and-caption / table-caption (XSL 1.1 6.7.2, 6.7.5). The caption comes before the
// table in FO but inside it in XHTML, so an inline-only caption is written apart and put
// into the table's start; any other caption stays a block where it stands.
#include "render/Renderer.h"

#include "output/HtmlText.h"

namespace HTML {

void Renderer::enterCaption(Frame& f)
{
    int self = static_cast<int>(&f - frames_.data());
    closeInlines();
    flushWaitingCaption();  // a second caption: the first one stays before it
    ++captionDepth_;
    swapOutput(captionSaved_);
    out_.clear();
    open_.clear();
    openTags_.clear();
    open_.push_back({Tag::Caption, -1});
    openTags_.push_back(Tag::Caption);
    pendingSpace_ = false;
    lineStart_ = true;
    reopenPending_ = false;
    breakPending_ = false;
    linkDepth_ = 0;
    f.tag = Tag::Caption;
    f.element = true;
    f.classId = classOf(self, true, CssRole::Caption);
    f.startOffset = 0;
    f.contentOffset = std::string::npos;
    // The caption element itself is written around this content when the table opens.
    open_.front().frame = self;
    f.open = 0;
}

void Renderer::exitCaption(Frame& f)
{
    closeInlines();
    std::string content;
    content.swap(out_);
    swapOutput(captionSaved_);
    --captionDepth_;
    f.open = -1;
    caption_ = "<caption";
    if (f.classId) {
        caption_ += " class=\"";
        StyleSheet::appendClassName(caption_, f.classId);
        caption_ += '"';
    }
    captionId_.clear();
    if (!f.id.empty()) {
        caption_ += " id=\"";
        appendEscapedAttribute(caption_, f.id);
        caption_ += '"';
        captionId_ = std::move(f.id);
        f.id.clear();
    }
    caption_ += '>';
    caption_ += content;
    caption_ += "</caption>";
    captionContent_ = std::move(content);
    captionOwner_ = static_cast<int>(&f - frames_.data()) - 1;
}

void Renderer::flushWaitingCaption()
{
    if (caption_.empty() || captionDepth_ > 0) return;
    std::string content, id;
    content.swap(captionContent_);
    id.swap(captionId_);
    caption_.clear();
    captionOwner_ = -1;
    closeInlines();
    if (makeRoomFor(Tag::Div)) {
        openElement(Tag::Div, -1, 0, id, {});
        out_ += content;
        closeTop();
        areaHasContent_ = true;
        lastSpaceAfter_.valid = false;
    } else if (ensureInline()) {
        // Only inline content may stand here; the caption is inline content.
        if (pendingSpace_ || !lineStart_) out_ += ' ';
        openElement(Tag::Span, -1, 0, id, {});
        out_ += content;
        closeTop();
        pendingSpace_ = true;
        lineStart_ = false;
    } else if (!id.empty()) {
        pendingAnchors_.push_back(std::move(id));  // links to the caption still find a place
    }
}

void Renderer::writeCaption()
{
    if (caption_.empty() || captionDepth_ > 0) return;
    int parent = static_cast<int>(depth_) - 2;
    if (parent < 0 || parent != captionOwner_) return;
    out_ += caption_;
    caption_.clear();
    captionContent_.clear();
    captionId_.clear();
    captionOwner_ = -1;
}

}  // namespace HTML
