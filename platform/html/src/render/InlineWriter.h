#pragma once

#include "render/Frame.h"

#include <html/RenderedFacts.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace HTML {

struct RenderContext;

// Inline content: inlines, links and bidi-override as spans, a and bdo, re-opened piece by
// piece around the blocks inside them; character data with its white space (7.16); the
// inline objects (character, external-graphic, instream-foreign-object, leader); and ids
// that wait for a place where an anchor may stand.
class InlineWriter {
public:
    explicit InlineWriter(RenderContext& context) : c_(context) {}

    void enter(Frame& f);
    void exit(Frame& f);
    void text(std::string_view data);
    void character(Frame& f);
    void writeGraphic(Frame& f);
    void writeForeignObject(Frame& f);
    void writeLeader(Frame& f);

    // A page-number-citation, which the book drops, stands here: the link around it shows a
    // name instead, else its number is lost.
    void dropPageCitation();
    // The page references this document could not carry over.
    const RenderedFacts& facts() const { return facts_; }

    // Makes the open elements ready for inline content (opens an anonymous paragraph and
    // re-opens split inlines); false when none may stand here.
    bool ensureInline();
    // Whether a frame below `frame` is a link (no a inside an a).
    bool insideLink(int frame) const;

    // Writes the frame's id as an empty anchor here, or keeps it for the next place.
    void writeAnchor(Frame& f);
    // The same for an XHTML id ("" writes nothing).
    void writeAnchor(std::string id);
    // Keeps an id that found no place yet.
    void keepAnchor(std::string id) { keptAnchors_.push_back(std::move(id)); }
    // The kept ids as empty spans, where spans may stand.
    void flushKeptAnchors();
    // The kept ids as empty blocks: the end of a note or of the file.
    void writeKeptAnchors();

private:
    // At a link's end: names it when nothing of it was written.
    void nameEmptyLink(Frame& f);
    void writeMath(const std::vector<pugi::xml_node>& formula);
    // One formula as native MathML (the XHTML5 form).
    void writeMathML(const std::vector<pugi::xml_node>& formula);
    void writeSvg(pugi::xml_node svg);

    RenderContext& c_;
    std::vector<std::string> keptAnchors_;     // ids that found no place yet
    std::string lastLinkHref_, lastLinkName_;  // of the last link; its name when nameEmptyLink gave it
    pugi::xml_node lastLinkEntry_;             // the block it stood in
    int unnamedLinks_ = 0;
    int sameNameCount_ = 1;  // links named alike so far in the entry
    RenderedFacts facts_;
};

}  // namespace HTML
