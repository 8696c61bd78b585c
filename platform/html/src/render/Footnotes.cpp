// Footnotes (XSL 1.1 6.12.3-4): the marker stays in the text and links to the note; the
// note is written at the end of the same file and links back, the back link first. No
// sup inside the a and no ol: the forms that pop up and survive on Kindle-like readers.
#include "render/Renderer.h"

#include "output/HtmlText.h"
#include "render/PageGeometry.h"

namespace HTML {

std::string Renderer::generatedId(std::string_view prefix, int number)
{
    // Never one of the book's own ids, nor one written already.
    std::string id = std::string(prefix) + "-" + std::to_string(number);
    while (documentIds_.count(id) || writtenIds_.count(id)) id += 'x';
    return id;
}

void Renderer::swapOutput(OutputState& state)
{
    std::swap(out_, state.buffer);
    std::swap(open_, state.open);
    std::swap(openTags_, state.openTags);
    std::swap(pendingSpace_, state.pendingSpace);
    std::swap(lineStart_, state.lineStart);
    std::swap(reopenPending_, state.reopenPending);
    std::swap(breakPending_, state.breakPending);
    std::swap(linkDepth_, state.linkDepth);
    std::swap(areaHasContent_, state.areaHasContent);
}

void Renderer::enterFootnoteBody(Frame& f)
{
    int self = static_cast<int>(&f - frames_.data());
    const Frame& footnote = frames_[self - 1];
    f.footnote = footnote.footnote;
    ++noteDepth_;
    // The main flow's open paragraph waits while the note is written into notes_.
    swapOutput(saved_);
    out_.swap(notes_);
    open_.clear();
    openTags_.clear();
    open_.push_back({Tag::Div, -1});
    openTags_.push_back(Tag::Div);
    pendingSpace_ = false;
    lineStart_ = true;
    reopenPending_ = false;
    breakPending_ = false;
    linkDepth_ = 0;

    f.tag = Tag::Div;
    f.element = true;
    areaHasContent_ = false;
    discardSpaceBefore_ = true;
    f.classId = classOf(self, true, CssRole::Block);
    std::string noteId = footnote.href.substr(1);
    // A second body in the same footnote continues the note: no second id or back link.
    const bool first = writtenIds_.insert(noteId).second;
    if (!first) noteId.clear();
    if (!f.id.empty()) pendingAnchors_.push_back(std::move(f.id));
    f.id.clear();
    f.startOffset = out_.size();
    openElement(Tag::Div, self, f.classId, noteId, {});
    f.contentOffset = std::string::npos;
    if (!first) return;
    backLink_.assign(1, '#');
    backLink_ += generatedIdOf(footnote);
    backLinkText_.clear();
    // The marker's own text labels the back link.
    for (pugi::xml_node c = footnote.node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && classify(c) == FoKind::Inline) {
            collectText(c, backLinkText_, 40);
            break;
        }
    }
    if (backLinkText_.empty()) backLinkText_ = std::to_string(f.footnote);
}

std::string Renderer::generatedIdOf(const Frame& footnote) const { return footnote.markerId; }

void Renderer::writeBackLink(std::string_view word)
{
    // A label that the note repeats (DocBook writes the number again) becomes the link;
    // otherwise the marker's text goes first.
    out_ += "<a href=\"";
    appendEscapedAttribute(out_, backLink_);
    out_ += "\">";
    if (word == backLinkText_) {
        appendEscapedText(out_, word);
        out_ += "</a>";
    } else {
        appendEscapedText(out_, backLinkText_);
        out_ += "</a> ";
        appendEscapedText(out_, word);
    }
    backLink_.clear();
}

void Renderer::exitFootnoteBody(Frame& f)
{
    closeInlines();
    if (f.open >= 0) closeDownTo(f.open);
    backLink_.clear();
    if (!pendingAnchors_.empty()) {
        // Ids that found no place inside the note stay with it.
        for (const std::string& id : pendingAnchors_) {
            out_ += "<div id=\"";
            appendEscapedAttribute(out_, id);
            out_ += "\"></div>";
        }
        pendingAnchors_.clear();
    }
    out_.swap(notes_);
    swapOutput(saved_);
    --noteDepth_;
    f.footnote = -1;
    f.element = false;
}

}  // namespace HTML
