#pragma once

#include "engine/ChapterPlan.h"
#include "engine/FragmentMarkup.h"

#include <xml/Dom.h>

#include <functional>
#include <string>
#include <vector>

namespace EPUB::engine {

// One chapter's FO content: its flows (re-opened where the chapter begins inside them),
// without the page-sequence around them. UTF-8, no XML declaration; its elements taken whole
// are read from the tree when its text is written.
struct ChapterFragment {
    std::string fileName;
    std::string chapterId;  // empty for the front file and a continuation
    int index = 0;          // spine slot (of the chapter continued, for a continuation); unused for the front file
    bool front = false;
    bool continuation = false;
    FragmentMarkup xml;
    std::size_t estimatedBytes = 0;  // of its XHTML, as the plan estimated them
};

// Receives each fragment as soon as it is complete, in document order.
using FragmentSink = std::function<void(ChapterFragment&)>;

// Cuts the flow content of all page-sequences, in document order, into the planned chapters,
// writing every piece of it exactly once. The front fragment is left out when it holds no
// content, unless the book would otherwise have no chapter at all.
void cutChapters(const std::vector<Xml::Element*>& pageSequences, const ChapterPlan& plan, const FragmentSink& sink);
// The same, collecting the fragments.
std::vector<ChapterFragment> cutChapters(const std::vector<Xml::Element*>& pageSequences, const ChapterPlan& plan);

}  // namespace EPUB::engine
