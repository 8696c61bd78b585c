#pragma once

#include "ScratchFolder.h"

#include <fo2epub/EPUBEngine.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine::testing {

// A converted book, unpacked: its entry names in archive order and each entry's bytes.
struct Book {
    std::string archive;  // the .epub bytes
    std::vector<std::string> entries;
    std::map<std::string, std::string> files;
    std::vector<std::string> warnings;

    const std::string& file(const std::string& name) const;
    // The OEBPS entries ending in ".html", in archive order.
    std::vector<std::string> contentFiles() const;
};

// Converts the FO bytes into <folder>/book.epub and reads it back with Python's zipfile.
Book convert(std::string_view fo, const std::filesystem::path& folder, EPUBEngine::Options options = {},
             const std::string& basePath = std::string());

// An entry of a book parsed; a document that does not parse fails the test, naming its start.
pugi::xml_document parse(const std::string& xml);

// The content files of the spine, in reading order.
std::vector<std::string> spine(const Book& book);

// The words of an XHTML file's body text, in order.
std::vector<std::string> bodyWords(const std::string& xhtml);

// Runs epubcheck on the archive when it is installed; true when it reports no error (or is absent).
bool epubcheckAccepts(const std::filesystem::path& epub, std::string& report);

}  // namespace EPUB::engine::testing
