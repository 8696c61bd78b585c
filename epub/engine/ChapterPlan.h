#pragma once

#include "engine/BookmarkIndex.h"
#include "engine/ChapterNames.h"
#include "engine/StringKeys.h"

#include <xml/Dom.h>

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace EPUB::engine {

// Where a chapter begins: at a block-level bookmark target inside a flow, or at the flow
// content of a page-sequence that is itself a target.
struct ChapterStart {
    const Xml::Element* element = nullptr;
    bool atPageSequence = false;
    std::string id;
    int index = 0;  // first bookmark position of the id: the spine slot
    std::string fileName;
};

// Decided in one walk over the flows, before anything is written: where chapters begin,
// which elements must be cut open, and which file each id ends up in.
struct ChapterPlan {
    std::vector<ChapterStart> starts;  // document order
    // Elements from a flow down to the parent of a chapter start or of an out-of-flow element:
    // written open, not whole.
    std::unordered_set<const Xml::Element*> branches;
    // Every id rendered from the flows -> 0 for the front file, k + 1 for starts[k].
    StringMap<std::size_t> chapterOfId;
    std::string frontFileName;

    // The file that chapter number (0 front, k + 1 for starts[k]) is written to.
    const std::string& fileOfChapter(std::size_t chapter) const;
};

// Targets that may start a chapter: blocks whose start is also a line break in the flow.
bool canStartChapter(std::string_view localName);
// Flow children that are no reading content: markers only feed static content, which
// chapters do not carry, so they are never written.
bool isOutOfFlow(std::string_view localName);
// Elements a chapter start may sit in without splitting inline content, a table or a list.
bool isBlockContainer(std::string_view localName);

// File names end in `extension` (kHtmlExtension or kXhtmlExtension).
ChapterPlan planChapters(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                         std::string_view extension = kHtmlExtension);

}  // namespace EPUB::engine
