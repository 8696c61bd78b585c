#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Reliability {

struct ZipEntry {
    std::string name;
    int method = 0;     // 0 stored, 8 deflated
    std::string bytes;  // inflated content
};

// Reads a whole zip archive through its central directory, inflating and CRC-checking every
// entry. Appends what is wrong to problems; returns the entries it could read.
std::vector<ZipEntry> readZip(std::string_view archive, std::vector<std::string>& problems);

// Every fault of the bytes as an EPUB 2 book: the zip, mimetype first and stored, entry names
// (nothing outside META-INF/ and OEBPS/, no "..", "\\", empty segment or duplicate), every XML
// entry well-formed, and the container, OPF and NCX pointing at entries that exist. Nothing in
// any entry that runs in a reader or reaches outside the book (a script, an event handler, a
// javascript: or file: URL), and every image sound: PNG chunks with their CRCs to IEND, JPEG
// segments to EOI, GIF blocks to the trailer, SVG well-formed.
// Empty when the book is sound.
std::vector<std::string> checkBook(std::string_view archive);

// Faults of one XML document: pugixml's parse, plus what pugixml lets pass (malformed UTF-8,
// characters XML forbids, unknown entity references, duplicate attributes, undeclared
// prefixes, duplicate ids). namedEntities allows &name; references (XHTML DTD entities).
std::vector<std::string> checkXml(std::string_view name, std::string_view text, bool namedEntities);

}  // namespace Reliability
