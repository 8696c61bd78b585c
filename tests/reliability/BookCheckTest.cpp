// The book checker is the oracle of the fuzzer and of every test here, so it must catch
// what it claims to.
#include "BookCheck.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Zip numbers are little-endian, so the low byte goes first: 0x4b50 becomes 50 4b, the letters PK.
void put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void put32(std::string& s, unsigned v)
{
    // The low half goes first as well, so 0x04034b50 is written as 50 4b 03 04.
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A stored-only zip; enough to feed the checker exact bytes.
std::string storedZip(const Entries& entries)
{
    // Names and bytes are written as given, with no checks, so a test can make archives that a
    // proper writer would refuse. Local headers and data go straight to zip, while the central
    // directory grows beside it and is appended at the end.
    std::string zip, central;
    for (const auto& [name, bytes] : entries) {
        // The offset is taken before anything of this entry is appended, so it points at the
        // entry's local header.
        unsigned crc = libdeflate_crc32(0, bytes.data(), bytes.size()), offset = unsigned(zip.size());
        // These 24 bytes are the same in the local and the central header, so they are built once.
        // Method 0 means stored, which is why both sizes are bytes.size().
        std::string common;
        put16(common, 0);
        put16(common, 0);
        put16(common, 0);
        put16(common, 0);  // flags, method, time, date
        put32(common, crc);
        put32(common, unsigned(bytes.size()));
        put32(common, unsigned(bytes.size()));
        put16(common, unsigned(name.size()));
        put16(common, 0);
        put32(zip, 0x04034b50);
        put16(zip, 20);
        zip += common + name + bytes;
        // The central header has two version fields where the local one has a single field, and
        // adds comment length, disk, attributes and offset after the common part.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        central += common;
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // This must be read before central is appended, as it is the position where the directory
    // starts.
    unsigned cdOffset = unsigned(zip.size());
    zip += central;
    // The end record is 22 bytes long, with a comment length of 0 as its last field.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, unsigned(entries.size()));
    put16(zip, unsigned(entries.size()));
    put32(zip, unsigned(central.size()));
    put32(zip, cdOffset);
    put16(zip, 0);
    return zip;
}

// The constants refer to each other by name: the container to OEBPS/epb.opf, the package to
// epb.ncx and c1.html, and the ncx to c1.html#top. Renaming one side alone makes the sound book
// faulty.
const std::string kContainer =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/epb.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
    "</container>";
const std::string kOpf =
    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><manifest>"
    "<item id=\"ncx\" href=\"epb.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
    "<item id=\"id-0\" href=\"c1.html\" media-type=\"application/xhtml+xml\"/></manifest>"
    "<spine toc=\"ncx\"><itemref idref=\"id-0\"/></spine></package>";
const std::string kNcx =
    "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap><navPoint id=\"n1\">"
    "<content src=\"c1.html#top\"/></navPoint></navMap></ncx>";
// The text mixes a raw UTF-8 character, a numeric reference and &nbsp;, which XML itself does not
// predefine, so the checker has to accept all three. The fault cases search for pieces of this
// markup, so an edit here must keep them.
const std::string kXhtml =
    "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\"><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t"
    "</title></head><body><p id=\"top\">caf\xC3\xA9 &amp; &#233;&nbsp;<a href=\"#top\">up</a></p></body></html>";

Entries soundBook(std::string xhtml = kXhtml)
{
    // The order counts: mimetype has to be the first entry, and the fault cases replace entries by
    // index, 0 for mimetype and 2 for c1.html.
    return {{"mimetype", "application/epub+zip"},
            {"META-INF/container.xml", kContainer},
            {"OEBPS/c1.html", std::move(xhtml)},
            {"OEBPS/epb.opf", kOpf},
            {"OEBPS/epb.ncx", kNcx}};
}

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. When from is missing, find gives npos and replace
    // throws std::out_of_range, so an outdated pattern cannot pass as an unchanged book.
    s.replace(s.find(from), from.size(), to);
    return s;
}

// This is the baseline for the faults made from soundBook: as it has no problem itself, what is
// reported there comes from the edit.
TEST(BookCheck, SoundBookHasNoProblem)
{
    auto problems = Reliability::checkBook(storedZip(soundBook()));
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

struct Fault {
    const char* name;
    Entries entries;
    const char* expected;  // a piece of the problem text
    // googletest finds this overload when it prints a parameter, and shows the case's name in
    // place of its contents.
    friend void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }
};

class BookFaults : public testing::TestWithParam<Fault> {};

TEST_P(BookFaults, AreReported)
{
    auto problems = Reliability::checkBook(storedZip(GetParam().entries));
    // One edit may cause several problems, so the expected text may be in any of them, and a
    // failure prints them all.
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

Entries with(Entries e, std::size_t at, std::pair<std::string, std::string> entry)
{
    // An index inside the list replaces that entry, and one past the end appends. The book has
    // five entries, so the 9 used below adds a sixth.
    if (at < e.size())
        e[at] = std::move(entry);
    else
        e.push_back(std::move(entry));
    return e;
}

// Each case breaks one thing and expects a piece of the matching message. MissingManifestFile
// renames c1.html, so the manifest points at nothing. JavascriptLink hides the scheme behind a
// leading space, mixed case and a tab reference. The image strings give their length because they
// may contain zeros. NoArchive still has an end record, only no entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookFaults,
    testing::Values(
        Fault{"EntryOutsideTheBook", with(soundBook(), 9, {"../../x.html", "x"}), "outside META-INF"},
        Fault{"AbsoluteEntry", with(soundBook(), 9, {"/x", "x"}), "absolute"},
        Fault{"Backslash", with(soundBook(), 9, {"OEBPS/a\\b.html", "x"}), "backslash"},
        Fault{"DeviceName", with(soundBook(), 9, {"OEBPS/CON.html", "x"}), "device name"},
        Fault{"MimetypeNotFirst", with(soundBook(), 0, {"OEBPS/x.css", "x"}), "first entry"},
        Fault{"MalformedXhtml", soundBook(replaced(kXhtml, "</p>", "")), "not well-formed"},
        Fault{"UndeclaredPrefix", soundBook(replaced(kXhtml, "<p id", "<p x:lang=\"en\" id")), "undeclared prefix"},
        Fault{"DuplicateAttribute",
              soundBook(replaced(kXhtml, "<p id=\"top\"", "<p class=\"a\" class=\"b\" id=\"top\"")),
              "duplicate attribute"},
        Fault{"DuplicateId", soundBook(replaced(kXhtml, "<a href", "<a id=\"top\" href")), "duplicate id"},
        Fault{"BadUtf8", soundBook(replaced(kXhtml, "caf\xC3\xA9", "caf\xC3(")), "malformed UTF-8"},
        Fault{"ControlCharacter", soundBook(replaced(kXhtml, "caf", "c\x01")), "not allowed in XML"},
        Fault{"BrokenFragment", soundBook(replaced(kXhtml, "#top\">up", "#nowhere\">up")), "to no id"},
        Fault{"RemoteImage",
              soundBook(replaced(kXhtml, "up</a>", "up</a><img src=\"http://example.com/a.png\" alt=\"\"/>")),
              "outside the book"},
        Fault{"MissingManifestFile", with(soundBook(), 2, {"OEBPS/c2.html", kXhtml}), "has no entry"},
        Fault{"ScriptElement", soundBook(replaced(kXhtml, "</p>", "</p><script>alert(1)</script>")),
              "<script> element"},
        Fault{"EventHandler", soundBook(replaced(kXhtml, "<p id", "<p onclick=\"x()\" id")), "event handler onclick"},
        Fault{"JavascriptLink", soundBook(replaced(kXhtml, "#top\">up", " Java&#9;Script:alert(1)\">up")),
              "script URL"},
        Fault{"FileImage", soundBook(replaced(kXhtml, "up</a>", "up</a><img src=\"file:///etc/passwd\" alt=\"\"/>")),
              "file: reference"},
        Fault{"FileInStyle", soundBook(replaced(kXhtml, "<p id", "<p style=\"background:url( 'file:///x')\" id")),
              "file: reference"},
        Fault{"ScriptInSvgImage",
              with(soundBook(), 9, {"OEBPS/a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script/></svg>"}),
              "OEBPS/a.svg: <script> element"},
        Fault{"MalformedSvgImage", with(soundBook(), 9, {"OEBPS/a.svg", "<svg><g></svg>"}), "broken image"},
        Fault{"PngSignatureOnly", with(soundBook(), 9, {"OEBPS/a.png", std::string("\x89PNG\r\n\x1A\n", 8)}),
              "broken image: no PNG IEND"},
        Fault{"PngBadCrc",
              with(soundBook(), 9, {"OEBPS/a.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\0IEND\0\0\0\0", 20)}),
              "fails its CRC"},
        Fault{"ThirteenByteJpeg",
              with(soundBook(), 9, {"OEBPS/a.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13)}),
              "broken image"},
        Fault{"GifWithoutTrailer", with(soundBook(), 9, {"OEBPS/a.gif", std::string("GIF89a\1\0\1\0\0\0\0", 13)}),
              "no GIF trailer"},
        Fault{"NoArchive", Entries{}, "no entries"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(BookCheck, CorruptDataFailsTheCrc)
{
    auto zip = storedZip(soundBook());
    // The first "caf" is in c1.html. Changing one letter keeps the length and the markup valid, so
    // only the stored CRC no longer fits.
    zip[zip.find("caf")] = 'C';
    auto problems = Reliability::checkBook(zip);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("CRC"), std::string::npos) << problems.front();
}

TEST(BookCheck, TruncatedArchiveHasNoEndRecord)
{
    auto zip = storedZip(soundBook());
    // Cutting 30 bytes removes the whole 22-byte end record and the last 8 bytes of the central
    // directory.
    auto problems = Reliability::checkBook(zip.substr(0, zip.size() - 30));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("end of central directory"), std::string::npos) << problems.front();
}

}  // namespace
