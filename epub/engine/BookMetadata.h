#pragma once

#include <core/String.h>
#include <xml/Dom.h>

namespace EPUB::engine {

struct BookMetadata {
    Core::String title;
    Core::String author;
    Core::String language;        // never empty
    bool languageStated = false;  // by the document; else language is the default
};

// Title and author from the root's first fo:info element, else from the XMP packet in
// fo:declarations (dc:title, dc:creator), where DocBook XSL and other generators put them.
// The language is xml:lang on the root, else its language[-country], else the same on the
// first page-sequence, else "en-us".
BookMetadata readBookMetadata(const Xml::Element* root);

}  // namespace EPUB::engine
