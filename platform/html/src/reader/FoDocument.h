#pragma once

#include "reader/WholeElements.h"

#include <core/SmartPtr.h>
#include <core/io/Stream.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// Stage 1: the FO document as a pugixml tree. White space, comments and processing
// instructions stay as they are; no DTD entity is expanded and nothing is loaded.
class FoDocument {
public:
    // Reads the stream from its first byte. Malformed XML throws Xml::ParseException
    // ("LINE:COLUMN: reason").
    explicit FoDocument(Core::SmartPtr<Core::IO::Stream> in);
    // Parses bytes already in memory (the benchmark and tests).
    explicit FoDocument(std::string bytes);
    // Parses a part's markup, whose marks stand for `wholes` (HTMLEngine's part form).
    FoDocument(std::string_view markup, std::vector<pugi::xml_node> wholes);

    pugi::xml_node root() const { return document_.document_element(); }
    std::size_t byteCount() const { return byteCount_; }
    // What every walk of the document must see in place of a mark.
    const WholeElements& wholes() const { return wholes_; }

private:
    void parse(std::string_view bytes);

    pugi::xml_document document_;
    WholeElements wholes_;
    std::size_t byteCount_ = 0;
};

}  // namespace HTML
