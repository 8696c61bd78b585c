#pragma once

#include "engine/FoRendering.h"

#include <core/SmartPtr.h>
#include <xml/Dom.h>

namespace EPUB {
class EPUBDocument;
}

namespace EPUB::engine {

// The book cut into chapters at the targets of its bookmarks: plans the cuts, tells the
// renderer and the package where every id lives, then writes, wraps, renders and registers
// each chapter, on `threads` threads (see ChapterPipeline).
void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context, unsigned threads);

}  // namespace EPUB::engine
