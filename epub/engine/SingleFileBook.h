#pragma once

#include "engine/FoRendering.h"

#include <core/SmartPtr.h>
#include <xml/Dom.h>

namespace EPUB {
class EPUBDocument;
}

namespace EPUB::engine {

// The whole document rendered as one file, "root.html".
void writeSingleFileBook(Xml::XmlDocument& dom, const Xml::Element* root, Core::SmartPtr<EPUBDocument> document,
                         const RenderContext& context);

}  // namespace EPUB::engine
