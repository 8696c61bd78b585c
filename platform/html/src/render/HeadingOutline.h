#pragma once

#include "output/ContentModel.h"

#include <html/HTMLEngine.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// Heading levels from the document's structure. The title block of a bookmark target (the
// first short block with text inside it) is its section's heading, at its bookmark's depth;
// any other heading-like block is one level below the section it stands in (or the one
// just left), else at the level its type size gives; and no heading
// is more than one level below the heading before it, so that levels never skip.
class HeadingOutline {
public:
    explicit HeadingOutline(const HtmlOuptSettings& settings);

    // The element at frame index `frame`, with FO id `foId`, was entered; a bookmark target
    // opens a section until it is left.
    void enter(int frame, std::string_view foId);
    void exit(int frame);

    // The tag of a block of inline content only: `sizeTag` is what its type size makes it
    // (Tag::P or a heading), `boxed` whether it stands in a cell, list, float or the like.
    Tag tagFor(Tag sizeTag, std::uint32_t textLength, bool boxed);

private:
    struct Section {
        int frame;  // -1 for the section the whole document is (a page-sequence's chapter)
        int depth;
        bool titled;
    };
    Tag written(int level);

    const IdLocations* locations_;
    std::string chapterId_;
    std::vector<Section> sections_;
    int last_ = 0;         // the level of the last heading, 0 before the first
    int closedDepth_ = 0;  // the depth of the last section left
};

}  // namespace HTML
