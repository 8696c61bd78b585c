#include "render/InlineWriter.h"

#include "output/HtmlText.h"
#include "render/RenderContext.h"

#include <core/XmlSpace.h>

namespace HTML {

namespace {

using P = PropertyId;

using Core::isXmlSpace;

}  // namespace

void InlineWriter::enter(Frame& f)
{
    const int self = c_.frames.indexOf(f);
    f.tag = f.kind == FoKind::BidiOverride ? Tag::Bdo : Tag::Span;
    if (f.kind == FoKind::BasicLink && !insideLink(self)) {
        f.href = c_.links.hrefOf(c_.ownAttribute("internal-destination"), c_.ownAttribute("external-destination"));
        f.link = !f.href.empty();
        if (f.link) f.tag = Tag::A;
    }
    f.classId = c_.classOf(self, false, CssRole::Inline);
    if (f.kind == FoKind::BidiOverride) {
        f.rightToLeft = c_.resolver.top()[index(P::Direction)].is("rtl");
        f.element = true;  // bdo needs its dir on every piece
    }
    if (c_.footnotes.takesMarker(f, insideLink(self))) c_.footnotes.enterMarker(f);
    f.element = f.element || f.classId != 0 || f.link || !f.id.empty() || !f.language.empty();
    if (f.element) c_.out.reopenPending = true;
}

void InlineWriter::exit(Frame& f)
{
    XhtmlWriter& out = c_.out;
    if (f.link && !f.footnoteMarker) nameEmptyLink(f);
    // An empty inline still carries its id, but makes no anonymous cell for it.
    if (f.open < 0 && !f.id.empty() && (mayContainText(out.top().tag) || out.top().tag == Tag::Body)) ensureInline();
    if (f.open >= 0) out.closeDownTo(f.open);
    if (!f.id.empty()) keepAnchor(std::move(f.id));  // no inline context here
    f.id.clear();
}

void InlineWriter::nameEmptyLink(Frame& f)
{
    // A link that held only what a reflowable book drops (a page number, a leader) would
    // vanish with it: it shows the title of the section it leads to, as DocBook's HTML index
    // does, else a number. One that repeats the link before it in the same entry (a table of
    // contents line's page number) is left out; another place in the same section is told
    // apart by its count, "Title (2)", so that every destination keeps a link of its own.
    pugi::xml_node entry;
    for (int i = c_.frames.indexOf(f) - 1; i >= 0 && !entry; --i)
        if (c_.frames[i].role == Role::Block) entry = c_.frames[i].node;
    const bool sameEntry = entry == lastLinkEntry_;
    const bool repeats = sameEntry && f.href == lastLinkHref_;
    lastLinkEntry_ = entry;
    lastLinkHref_ = f.href;
    if (f.shown) {
        lastLinkName_.clear();
        return;
    }
    if (repeats) return;
    std::string title = c_.links.nameOf(f.href);
    std::string name = title;
    if (title.empty()) {
        name = std::to_string(++unnamedLinks_);
    } else if (sameEntry && title == lastLinkName_) {
        name += " (" + std::to_string(++sameNameCount_) + ")";
    } else {
        sameNameCount_ = 1;
    }
    // A link that held a page number and shows no title now (a number, or nothing when
    // its name finds no place) no longer says where it leads.
    const bool titled = !Core::isXmlSpaceOnly(title);
    lastLinkName_ = std::move(title);
    c_.out.reopenPending = true;
    const bool written = ensureInline() && f.open >= 0;
    if (f.pageCitation && !(titled && written)) ++facts_.unnamedPageLinks;
    if (!written) return;
    c_.out.flushSpace();
    appendEscapedText(c_.out.out, name);
    c_.out.lineStart = false;
}

void InlineWriter::dropPageCitation()
{
    for (int i = static_cast<int>(c_.frames.depth()) - 1; i >= 0; --i) {
        Frame& f = c_.frames[i];
        if (f.link) {
            f.pageCitation = true;
            return;
        }
        if (f.kind == FoKind::FootnoteBody && f.footnote >= 0) break;  // a note is written apart from its link
    }
    ++facts_.unlinkedPageCitations;
}

bool InlineWriter::insideLink(int frame) const
{
    for (int i = frame - 1; i >= 0; --i) {
        if (c_.frames[i].link) return true;
        // A note is written apart from its marker's link: its own links stay links.
        if (c_.frames[i].kind == FoKind::FootnoteBody && c_.frames[i].footnote >= 0) return false;
    }
    return false;
}

bool InlineWriter::ensureInline()
{
    XhtmlWriter& out = c_.out;
    FrameStack& frames = c_.frames;
    if (out.empty()) return false;
    out.areaHasContent = true;
    c_.blocks.contentWritten();
    if (!mayContainText(out.top().tag)) {
        if (out.top().tag == Tag::Body) {
            out.openElement(Tag::P, -1, 0, {}, {});
        } else if (!c_.blocks.makeRoomFor(Tag::Span)) {
            return false;
        }
    }
    if (out.breakPending) {
        // Before re-opened inlines: the break ends the line, it is not their content.
        out.out += "<br/>";
        out.breakPending = false;
        out.pendingSpace = false;
    }
    if (!out.reopenPending) return true;
    out.reopenPending = false;
    const std::size_t depth = frames.depth();
    std::size_t first = depth;
    while (first > 0 && frames[first - 1].role == Role::Inline) --first;
    // A block inside a link: its paragraph gets a piece of the link too.
    if (out.linkDepth() == 0) {
        for (std::size_t i = first; i-- > 0;) {
            Frame& link = frames[i];
            if (link.kind == FoKind::FootnoteBody) break;
            if (!link.link) continue;
            if (link.open < 0 && out.mayOpen(Tag::A)) {
                if (c_.footnotes.backLinkWaiting()) c_.footnotes.writeBackLink({});  // never inside the note's own link
                out.openElement(Tag::A, static_cast<int>(i), 0, {}, link.href);
                link.shown = true;
            }
            break;
        }
    }
    for (std::size_t i = first; i < depth; ++i) {
        Frame& f = frames[i];
        if (!f.element || f.open >= 0 || f.footnoteMarker) continue;
        Tag tag = f.tag;
        if (tag == Tag::A && out.linkDepth() > 0) tag = Tag::Span;  // no a inside an a
        if (!out.mayOpen(tag)) continue;
        // A space pending before the inline goes before its start tag.
        out.flushSpace();
        if (tag == Tag::A && c_.footnotes.backLinkWaiting())
            c_.footnotes.writeBackLink({});  // never inside the note's own link
        if (tag == Tag::Bdo) out.extraAttributes = f.rightToLeft ? " dir=\"rtl\"" : " dir=\"ltr\"";
        out.openElement(tag, static_cast<int>(i), f.classId, f.id, f.href);
        f.id.clear();  // the first piece carries the id
        f.shown = f.shown || tag == Tag::A;
    }
    // A footnote's link goes inside the marker's styling: no sup-like span inside the a.
    for (std::size_t i = depth; i-- > first;) {
        Frame& f = frames[i];
        if (!f.footnoteMarker || f.open >= 0) continue;
        if (out.linkDepth() > 0 || !out.mayOpen(Tag::A)) break;
        out.flushSpace();
        c_.footnotes.openMarkerLink(f, static_cast<int>(i));
        break;
    }
    flushKeptAnchors();
    return true;
}

void InlineWriter::text(std::string_view data)
{
    if (c_.frames.empty()) return;
    XhtmlWriter& out = c_.out;
    const ComputedValues& v = c_.resolver.top();
    const bool collapse = !v[index(P::WhiteSpaceCollapse)].is("false");
    const PropertyValue& linefeeds = v[index(P::LinefeedTreatment)];
    const bool preserveLinefeeds = linefeeds.is("preserve");
    const bool preserveSpaces = v[index(P::WhiteSpaceTreatment)].is("preserve");
    const bool verbatim = !collapse && (preserveLinefeeds || preserveSpaces);

    std::size_t i = 0;
    bool ready = false;
    while (i < data.size()) {
        char c = data[i];
        if (isXmlSpace(c)) {
            if (c == '\n' && preserveLinefeeds && !verbatim) {
                if (!ensureInline()) return;
                out.out += "<br/>";
                out.pendingSpace = false;
                out.lineStart = true;
                ++i;
                continue;
            }
            if (verbatim) {
                if (!ensureInline()) return;
                if (c == '\t')
                    out.out.append(8, ' ');
                else if (c == '\n' && preserveLinefeeds)
                    out.out += '\n';
                else if (c != '\r')
                    out.out += ' ';
                out.lineStart = c == '\n';
                ++i;
                continue;
            }
            if (c == '\n' && (linefeeds.is("ignore") || linefeeds.is("treat-as-zero-width-space"))) {
                ++i;
                continue;
            }
            if (!out.lineStart) out.pendingSpace = true;
            ++i;
            continue;
        }
        if (ready) {
            // Once one word stands, the next ones find the same open elements; words joined
            // by single spaces come out as they stand, escaped in the same pass.
            out.flushSpace();
            i += appendEscapedWords(out.out, data.substr(i));
            out.lineStart = false;
            continue;
        }
        std::size_t end = i;
        while (end < data.size() && !isXmlSpace(data[end])) ++end;
        if (c_.captions.owner() >= 0) c_.captions.flushWaiting();
        if (!ensureInline()) return;
        ready = !verbatim && !c_.footnotes.backLinkWaiting() && c_.captions.owner() < 0;
        out.flushSpace();
        std::string_view word = data.substr(i, end - i);
        if (c_.footnotes.backLinkWaiting())
            c_.footnotes.writeBackLink(word);
        else
            appendEscapedText(out.out, word);
        out.lineStart = false;
        i = end;
    }
}

void InlineWriter::character(Frame& f) { text(f.node.attribute("character").value()); }

void InlineWriter::writeAnchor(Frame& f)
{
    writeAnchor(std::move(f.id));
    f.id.clear();
}

void InlineWriter::writeAnchor(std::string id)
{
    XhtmlWriter& out = c_.out;
    if (id.empty() || out.empty()) return;
    // Beside text on its line, an inline anchor: an empty div would break the line.
    Tag tag = out.mayOpen(Tag::Div) && (out.lineStart || !out.mayOpen(Tag::Span)) ? Tag::Div : Tag::Span;
    if (tag == Tag::Span && (!out.mayOpen(Tag::Span) || !ensureInline())) {
        // No place here (between table rows, say): the id goes to the next place that has one.
        keepAnchor(std::move(id));
        return;
    }
    out.openElement(tag, -1, 0, id, {});
    out.closeTop();
}

void InlineWriter::flushKeptAnchors()
{
    if (keptAnchors_.empty() || !c_.out.mayOpen(Tag::Span)) return;
    std::vector<std::string> ids;
    ids.swap(keptAnchors_);
    for (const std::string& id : ids) {
        c_.out.openElement(Tag::Span, -1, 0, id, {});
        c_.out.closeTop();
    }
}

void InlineWriter::writeKeptAnchors()
{
    std::string& out = c_.out.out;
    for (const std::string& id : keptAnchors_) {
        out += "<div id=\"";
        appendEscapedAttribute(out, id);
        out += "\"></div>";
    }
    keptAnchors_.clear();
}

}  // namespace HTML
