#pragma once

#include "engine/FoRendering.h"

#include <core/SmartPtr.h>
#include <xml/Dom.h>

#include <cstddef>

namespace EPUB {
class EPUBDocument;
}

namespace EPUB::engine {

// The whole document rendered as one file, "root" with the context's extension, or, when
// that would be too large for a reader, cut into "root", "root-2"... files.
void writeSingleFileBook(const Xml::Element* root, std::size_t sourceBytes, Core::SmartPtr<EPUBDocument> document,
                         const RenderContext& context);

}  // namespace EPUB::engine
