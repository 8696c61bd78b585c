#pragma once

#include <html/IdLocations.h>
#include <xml/Dom.h>

namespace EPUB::engine {

// The flows' references to print page numbers that an e-book cannot keep: it has no pages.
struct PageReferences {
    // page-number-citations outside any link: their text ("see page 12") loses the number.
    int unlinked = 0;
    // Links that showed only a page number, to a section without a title to name them by
    // instead (the renderer then numbers them) and not repeating the link before them in
    // the same block (which the renderer leaves out).
    int unnamedLinks = 0;
};

// One walk over the flows of the page-sequences below root, once every id's file and
// each file's title are known.
PageReferences pageReferencesOf(const Xml::Element* root, const HTML::IdLocations& locations);

}  // namespace EPUB::engine
