#pragma once

#include "engine/BookmarkIndex.h"
#include "engine/ChapterPlan.h"
#include "engine/FoRendering.h"

#include <core/SmartPtr.h>
#include <xml/Dom.h>

#include <cstddef>
#include <vector>

namespace EPUB {
class EPUBDocument;
}

namespace EPUB::engine {

// The book cut into chapters at the targets of its bookmarks: plans the cuts, tells the
// renderer and the package where every id lives, then writes, wraps, renders and registers
// each chapter, on `threads` threads (see ChapterPipeline). `inputBytes`, the document's
// size, bounds what the chapters on their way may hold.
void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context, unsigned threads,
                        std::size_t inputBytes);

// Cuts, renders and registers the flows of the page-sequences in chapters at the bookmarks'
// targets, each going on in further files where it would make one too large for a reader.
void writePlannedBook(const std::vector<Xml::Element*>& pageSequences, const BookmarkIndex& bookmarks,
                      const PlanOptions& options, EPUBDocument& document, const RenderContext& context,
                      unsigned threads, std::size_t inputBytes);

}  // namespace EPUB::engine
