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
// content of a page-sequence that is itself a target. A chapter too large for one file goes
// on in continuations, which begin at a block-level element between two others.
struct ChapterStart {
    const Xml::Element* element = nullptr;
    bool atPageSequence = false;
    bool continuation = false;
    std::string id;  // empty for a continuation
    // First bookmark position of the id: the spine slot. A continuation has the slot of the
    // chapter it continues, kFrontSlot for the front file.
    int index = 0;
    std::string fileName;
};

inline constexpr int kFrontSlot = -1;

// The estimated XHTML bytes after which a chapter goes on in a further file: the rendered
// file must stay under kMaxContentFileBytes, which readers open without splitting it
// themselves, and the estimate is rough (the corpus's files come out at 0.7 to 1.1 times it).
inline constexpr std::size_t kContinuationTarget = 220 * 1000;
inline constexpr std::size_t kMaxContentFileBytes = 300 * 1000;

struct PlanOptions {
    std::string extension{kHtmlExtension};  // of every file name (kHtmlExtension or kXhtmlExtension)
    std::string frontFileName;              // empty: frontFileName(extension)
    std::size_t continuationTarget = kContinuationTarget;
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
    // The estimated XHTML bytes of each chapter, numbered as below (none in a plan made by
    // hand).
    std::vector<std::size_t> estimatedBytes;

    // The file that chapter number (0 front, k + 1 for starts[k]) is written to.
    const std::string& fileOfChapter(std::size_t chapter) const;
    std::size_t estimateOf(std::size_t chapter) const
    {
        return chapter < estimatedBytes.size() ? estimatedBytes[chapter] : 0;
    }
};

// On `threads` above one the flows are measured on a pool of that many, the decisions made
// in order on the caller's thread: the plan is the same whatever the number.
ChapterPlan planChapters(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                         const PlanOptions& options = PlanOptions(), unsigned threads = 1);

}  // namespace EPUB::engine
