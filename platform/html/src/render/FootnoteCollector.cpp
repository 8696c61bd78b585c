// Footnotes (XSL 1.1 6.12.3-4): the marker stays in the text and links to the note; the
// note is written at the end of the same file and links back, the back link first. No
// sup inside the a and no ol: the forms that pop up and survive on Kindle-like readers.
#include "render/FootnoteCollector.h"

#include "output/HtmlText.h"
#include "render/PageGeometry.h"
#include "render/RenderContext.h"

namespace HTML {

FootnoteCollector::FootnoteCollector(RenderContext& context)
    : c_(context), saved_(context.frames, context.settings.form)
{
}

bool FootnoteCollector::takesMarker(const Frame& f, bool insideLink) const
{
    if (f.kind != FoKind::Footnote || noteDepth_ > 0 || insideLink) return false;
    // Without a body, a marker would link to nothing.
    for (pugi::xml_node met = f.node.first_child(); met; met = met.next_sibling())
        if (const pugi::xml_node c = c_.wholes.resolve(met);
            c.type() == pugi::node_element && classify(c) == FoKind::FootnoteBody)
            return true;
    return false;
}

void FootnoteCollector::enterMarker(Frame& f)
{
    // The marker links to its note; the note links back (see enterBody).
    f.footnote = ++footnoteCount_;
    f.href.assign(1, '#');
    f.href += c_.ids.generated("fn", f.footnote);
    f.link = true;
    f.footnoteMarker = true;
    if (!f.id.empty()) c_.inlines.writeAnchor(f);
    f.id = c_.ids.generated("fnref", f.footnote);
    c_.ids.claim(f.id);
    f.markerId = f.id;
    f.classId = 0;
}

bool FootnoteCollector::takesBody(const Frame& f) const
{
    int self = c_.frames.indexOf(f);
    return f.kind == FoKind::FootnoteBody && noteDepth_ == 0 && self > 0 && c_.frames[self - 1].footnote >= 0;
}

void FootnoteCollector::enterBody(Frame& f)
{
    int self = c_.frames.indexOf(f);
    const Frame& footnote = c_.frames[self - 1];
    XhtmlWriter& out = c_.out;
    f.footnote = footnote.footnote;
    ++noteDepth_;
    // The main flow's open paragraph waits while the note is written into notes_.
    out.swap(saved_);
    out.out.swap(notes_);
    out.restart(Tag::Div);

    out.areaHasContent = false;
    f.classId = c_.classOf(self, true, CssRole::Block, {}, {true, -1});
    std::string noteId = footnote.href.substr(1);
    // A second body in the same footnote continues the note: no second id or back link.
    const bool first = c_.ids.claim(noteId);
    if (!first) noteId.clear();
    if (!f.id.empty()) c_.inlines.keepAnchor(std::move(f.id));
    f.id.clear();
    f.startOffset = out.out.size();
    // XHTML5: the note is an aside that EPUB 3 readers show where its reference is.
    f.tag = first && out.form() == DocumentForm::Xhtml5 ? Tag::Aside : Tag::Div;
    f.element = true;
    if (f.tag == Tag::Aside) out.extraAttributes = " epub:type=\"footnote\" role=\"doc-footnote\"";
    out.openElement(f.tag, self, f.classId, noteId, {});
    f.contentOffset = std::string::npos;
    if (!first) return;
    backLink_.assign(1, '#');
    backLink_ += footnote.markerId;
    backLinkText_.clear();
    // The marker's own text labels the back link.
    for (pugi::xml_node met = footnote.node.first_child(); met; met = met.next_sibling()) {
        if (const pugi::xml_node c = c_.wholes.resolve(met);
            c.type() == pugi::node_element && classify(c) == FoKind::Inline) {
            collectText(c, backLinkText_, 40, c_.wholes);
            break;
        }
    }
    if (backLinkText_.empty()) backLinkText_ = std::to_string(f.footnote);
}

void FootnoteCollector::openMarkerLink(Frame& marker, int frame)
{
    XhtmlWriter& out = c_.out;
    if (out.form() == DocumentForm::Xhtml5) out.extraAttributes = " epub:type=\"noteref\" role=\"doc-noteref\"";
    out.openElement(Tag::A, frame, 0, marker.id, marker.href);
    marker.id.clear();
}

void FootnoteCollector::writeBackLink(std::string_view word)
{
    // A label that the note repeats (DocBook writes the number again) becomes the link;
    // otherwise the marker's text goes first.
    std::string& out = c_.out.out;
    out += "<a href=\"";
    appendEscapedAttribute(out, backLink_);
    out += "\">";
    if (word == backLinkText_) {
        appendEscapedText(out, word);
        out += "</a>";
    } else {
        appendEscapedText(out, backLinkText_);
        out += "</a> ";
        appendEscapedText(out, word);
    }
    backLink_.clear();
}

void FootnoteCollector::exitBody(Frame& f)
{
    XhtmlWriter& out = c_.out;
    out.closeInlines();
    if (f.open >= 0) out.closeDownTo(f.open);
    backLink_.clear();
    // Ids that found no place inside the note stay with it.
    c_.inlines.writeKeptAnchors();
    out.out.swap(notes_);
    out.swap(saved_);
    --noteDepth_;
    f.footnote = -1;
    f.element = false;
}

void FootnoteCollector::writeNotes(std::string& out)
{
    if (notes_.empty()) return;
    std::size_t classId = c_.styles.classFor("margin-top:2em;border-top:1px solid #808080");
    out += "<div class=\"";
    StyleSheet::appendClassName(out, classId);
    out += "\">";
    out += notes_;
    out += "</div>";
}

}  // namespace HTML
