// table-and-caption / table-caption (XSL 1.1 6.7.2, 6.7.5). The caption comes before the
// table in FO but inside it in XHTML, so an inline-only caption is written apart and put
// into the table's start; any other caption stays a block where it stands.
#include "render/CaptionHolder.h"

#include "output/HtmlText.h"
#include "render/RenderContext.h"

namespace HTML {

CaptionHolder::CaptionHolder(RenderContext& context) : c_(context), saved_(context.frames, context.settings.form) {}

bool CaptionHolder::takes(const Frame& f) const
{
    int self = c_.frames.indexOf(f);
    return f.kind == FoKind::TableCaption && f.blockDepth <= 1 && self > 0 &&
           c_.frames[self - 1].kind == FoKind::TableAndCaption && depth_ == 0;
}

void CaptionHolder::enter(Frame& f)
{
    int self = c_.frames.indexOf(f);
    XhtmlWriter& out = c_.out;
    out.closeInlines();
    flushWaiting();  // a second caption: the first one stays before it
    ++depth_;
    out.swap(saved_);
    out.out.clear();
    out.restart(Tag::Caption);
    f.tag = Tag::Caption;
    f.element = true;
    f.classId = c_.classOf(self, true, CssRole::Caption);
    f.startOffset = 0;
    f.contentOffset = std::string::npos;
    // The caption element itself is written around this content when the table opens.
    out.adoptBottom(self);
}

void CaptionHolder::exit(Frame& f)
{
    XhtmlWriter& out = c_.out;
    out.closeInlines();
    std::string content;
    content.swap(out.out);
    out.swap(saved_);
    --depth_;
    f.open = -1;
    caption_ = "<caption";
    if (f.classId) {
        caption_ += " class=\"";
        StyleSheet::appendClassName(caption_, f.classId);
        caption_ += '"';
    }
    id_.clear();
    if (!f.id.empty()) {
        caption_ += " id=\"";
        appendEscapedAttribute(caption_, f.id);
        caption_ += '"';
        id_ = std::move(f.id);
        f.id.clear();
    }
    caption_ += '>';
    caption_ += content;
    caption_ += "</caption>";
    content_ = std::move(content);
    owner_ = c_.frames.indexOf(f) - 1;
}

void CaptionHolder::flushWaiting()
{
    if (caption_.empty() || depth_ > 0) return;
    XhtmlWriter& out = c_.out;
    std::string content, id;
    content.swap(content_);
    id.swap(id_);
    caption_.clear();
    owner_ = -1;
    out.closeInlines();
    if (c_.blocks.makeRoomFor(Tag::Div)) {
        out.openElement(Tag::Div, -1, 0, id, {});
        out.out += content;
        out.closeTop();
        out.areaHasContent = true;
        c_.blocks.contentWritten();
    } else if (c_.inlines.ensureInline()) {
        // Only inline content may stand here; the caption is inline content.
        if (out.pendingSpace || !out.lineStart) out.out += ' ';
        out.openElement(Tag::Span, -1, 0, id, {});
        out.out += content;
        out.closeTop();
        out.pendingSpace = true;
        out.lineStart = false;
    } else if (!id.empty()) {
        c_.inlines.keepAnchor(std::move(id));  // links to the caption still find a place
    }
}

void CaptionHolder::writeIntoTable()
{
    if (caption_.empty() || depth_ > 0) return;
    int parent = static_cast<int>(c_.frames.depth()) - 2;
    if (parent < 0 || parent != owner_) return;
    c_.out.out += caption_;
    caption_.clear();
    content_.clear();
    id_.clear();
    owner_ = -1;
}

}  // namespace HTML
