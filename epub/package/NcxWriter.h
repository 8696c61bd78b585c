#pragma once

#include "package/NavigationMap.h"

#include <core/String.h>
#include <core/io/XmlWriter.h>

namespace EPUB {

struct NcxHead {
    Core::String uid;  // the OPF's dc:identifier, as NCX readers and epubcheck require
    Core::String title;
    Core::String author;  // docAuthor is left out when empty
};

// Writes the NCX 2005-1 file; points nest by their depth.
void writeNcx(Core::IO::XmlWriter& writer, const NcxHead& head, const NavigationMap& map);

}  // namespace EPUB
