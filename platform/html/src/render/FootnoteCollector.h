#pragma once

#include "render/Frame.h"
#include "render/XhtmlWriter.h"

#include <string>
#include <string_view>

namespace HTML {

struct RenderContext;

// Footnotes (6.12.3-4): the marker in the text links to its note; the notes are collected
// apart and written at the end of the file, each linking back.
class FootnoteCollector {
public:
    explicit FootnoteCollector(RenderContext& context);

    // Whether a footnote being entered gets a linked marker (it has a body, and stands
    // neither in a note nor in a link).
    bool takesMarker(const Frame& footnote, bool insideLink) const;
    // The footnote's frame becomes the marker: a link to the note, with an id to come back to.
    void enterMarker(Frame& footnote);
    // Opens the marker's link (`frame` is the marker's index): in XHTML5 a noteref, from
    // which readers pop the note up.
    void openMarkerLink(Frame& marker, int frame);
    // Whether the footnote-body being entered is the body of a marked footnote.
    bool takesBody(const Frame& body) const;
    void enterBody(Frame& body);
    void exitBody(Frame& body);
    // Whether a note is being written.
    bool inNote() const { return noteDepth_ > 0; }

    // The note's back link waits for the note's first word (see writeBackLink).
    bool backLinkWaiting() const { return !backLink_.empty(); }
    // Writes the back link, with the word that follows it (the word may be empty).
    void writeBackLink(std::string_view word);

    // The collected notes, as the block that ends the file.
    void writeNotes(std::string& out);

private:
    RenderContext& c_;
    XhtmlWriter saved_;  // the main flow while a note is written
    std::string notes_;  // the note bodies, in order
    int footnoteCount_ = 0;
    int noteDepth_ = 0;
    std::string backLink_;  // the note's back link, waiting for its text
    std::string backLinkText_;
};

}  // namespace HTML
