#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <support/ScratchFolder.h>
#include <vector>

namespace PackageTest {

// A small valid XHTML 1.1 content document.
std::string xhtmlPage(std::string_view title, std::string_view body);
// The same as a polyglot XHTML5 (EPUB 3) content document.
std::string xhtml5Page(std::string_view title, std::string_view body);

// A red and a blue 1x1 PNG, a 1x1 GIF and a small SVG.
std::string redPng();
std::string bluePng();
std::string tinyGif();
std::string tinySvg();
std::string base64(std::string_view bytes);

using TempFolder = TestSupport::ScratchFolder;

struct ArchiveEntry {
    std::string name;
    int compressType;  // as Python's zipfile reports it: 0 stored, 8 deflated
    std::string bytes;
};

// The archive as Python's zipfile reads it, an oracle independent of our zip writer.
// Fails the current test (and returns an empty list) when zipfile rejects the archive.
std::vector<ArchiveEntry> readWithPython(std::string_view archive);
const ArchiveEntry* findEntry(const std::vector<ArchiveEntry>& entries, std::string_view name);

bool epubcheckAvailable();
// epubcheck's report on the book; empty when it could not be run.
std::optional<std::string> runEpubcheck(std::string_view archive);
// The lines of a report that carry ERROR or WARNING.
std::vector<std::string> problemLines(const std::string& report);

}  // namespace PackageTest
