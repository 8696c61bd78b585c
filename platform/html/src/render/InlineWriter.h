#pragma once

#include "render/Frame.h"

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

    // Makes the open elements ready for inline content (opens an anonymous paragraph and
    // re-opens split inlines); false when none may stand here.
    bool ensureInline();
    // Whether a frame below `frame` is a link (no a inside an a).
    bool insideLink(int frame) const;

    // Writes the frame's id as an empty anchor here, or keeps it for the next place.
    void writeAnchor(Frame& f);
    // Keeps an id that found no place yet.
    void keepAnchor(std::string id) { keptAnchors_.push_back(std::move(id)); }
    // The kept ids as empty spans, where spans may stand.
    void flushKeptAnchors();
    // The kept ids as empty blocks: the end of a note or of the file.
    void writeKeptAnchors();

private:
    RenderContext& c_;
    std::vector<std::string> keptAnchors_;  // ids that found no place yet
};

}  // namespace HTML
