// Whatever bytes arrive, a conversion ends in a sound book or a Core::Exception, and reads
// nothing it was not asked to.
#include "BookCheck.h"
#include "Conversion.h"
#include "FoBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <regex>
#include <string>

namespace {

using namespace Reliability;
using namespace std::string_literals;

// Either: whichever of an exception and a sound book. TwoEntries: no exception, and an archive
// of the mimetype and container entries alone (a document without content, by default).
enum class Ending { Exception, Book, Either, TwoEntries };

// Input and secret are functions, so a case builds its text when its test runs and not when the
// suite is registered. Otherwise the inputs of several megabytes would sit in memory for the whole
// run.
struct Hostile {
    const char* name;
    std::function<std::string()> input;
    Ending ending;
    // Goes into the conversion's options. It also lifts the demand for a position in the error
    // text, since an input without content has no spot to point at.
    bool requireContent = false;
    // Text that must not appear in any entry of the output.
    std::function<std::string()> secret = [] { return std::string(); };
    // GoogleTest finds this overload by argument-dependent lookup and prints the case name;
    // without it a failure would show the struct as raw bytes.
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

// Gives an empty string when the file cannot be opened; the test then skips its leak check.
std::string firstLineOf(const char* path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string garbage(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = char(random() & 0xFF);
    return bytes;
}

// An opening tag has 10 characters and a closing tag 11, so both reservations are exact: 200000
// levels take 2.0 MB and 2.2 MB without regrowth. The tags balance, so depth is the one unusual
// thing about the document.
std::string nested(int depth)
{
    std::string open, close;
    open.reserve(std::size_t(depth) * 10);
    close.reserve(std::size_t(depth) * 11);
    for (int i = 0; i < depth; ++i) {
        open += "<fo:block>";
        close += "</fo:block>";
    }
    return foDocument("", {open + "deep" + close});
}

// lol1 holds ten references to lol, and each later entity holds ten to the one before it. So lol9
// stands for 10^9 copies of three letters, about 3 GB, from less than a kilobyte of declarations.
std::string billionLaughs()
{
    std::string dtd = "<!DOCTYPE fo:root [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    dtd += "]>";
    auto fo = foDocument("", {"<fo:block>&lol9;</fo:block>"});
    // A DOCTYPE must stand after the XML declaration and before the root element, so it goes in
    // right at the root's start tag.
    return fo.insert(fo.find("<fo:root"), dtd);
}

std::string withDoctype(const std::string& doctype, const std::string& flow)
{
    auto fo = foDocument("", {flow});
    return fo.insert(fo.find("<fo:root"), doctype);
}

std::string hugeAttribute()
{
    // One value of 20 * 1024 * 1024 = 20,971,520 characters. Its case expects a book, so size
    // alone must not make a conversion fail.
    std::string value(20 * 1024 * 1024, 'A');
    return foDocument("", {"<fo:block role=\"" + value + "\">big</fo:block>"});
}

// Each id in the list serves as a block's id, a bookmark's target and the destination of a link
// inside that block. A converter that rewrites an id must rewrite the references with it, or
// checkBook reports a reference to no id.
std::string hostileIds()
{
    std::string marks, flow;
    // The list mixes path steps, separators, Windows device names, a pair that differs only in
    // case, an empty id and U+202E, the right-to-left override. That last one is split in two
    // literals because the e of the next word is a hex digit and would be read into the escape.
    const char* ids[] = {"../../x",
                         "/x",
                         "a\\b",
                         "CON",
                         "con.html",
                         "NUL",
                         "COM1",
                         "a/b",
                         "x:y",
                         ".",
                         "..",
                         "a b",
                         "tab\there",
                         "caf\xC3\xA9",
                         "ch",
                         "CH",
                         "",
                         "\xE2\x80\xAE"
                         "evil"};
    int n = 0;
    for (const char* id : ids) {
        marks += bookmark(id, "Mark " + std::to_string(n));
        // The counter rises here, after the bookmark has used it, so Mark 3 and Chapter 3 belong
        // to the same id.
        flow += "<fo:block id=\"" + escapeXml(id) + "\">Chapter " + std::to_string(n++) +
                " <fo:basic-link "
                "internal-destination=\"" +
                escapeXml(id) + "\">self</fo:basic-link></fo:block>";
    }
    // Longer than the 255 bytes that common file systems allow for a name.
    std::string longId(300, 'L');
    marks += bookmark(longId, "Long");
    flow += "<fo:block id=\"" + longId + "\">long</fo:block>";
    return foDocument(marks, {flow});
}

// Changes the name in the XML declaration and leaves the bytes alone, so the caller must supply
// bytes that fit it. The first "UTF-8" in the document has to be the declared one.
std::string withEncoding(const std::string& name, const std::string& flow = "<fo:block>plain</fo:block>")
{
    auto fo = foDocument("", {flow});
    return fo.replace(fo.find("UTF-8"), 5, name);
}

// ASCII text as UTF-16LE with a byte-order mark.
std::string utf16Book()
{
    std::string wide = "\xFF\xFE";
    // A zero high byte follows each character, so '<' becomes 3C 00. This holds for ASCII text
    // alone.
    for (char c : withEncoding("UTF-16")) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

std::string truncatedBook()
{
    auto fo = sampleBook(3);
    return fo.substr(0, fo.size() / 2);
}

class HostileInput : public testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, EndsAsExpected)
{
    const auto& c = GetParam();
    TempFolder base;
    EPUB::EPUBEngine::Options options;
    options.requireContent = c.requireContent;
    auto outcome = convert(c.input(), base.path(), options);

    if (c.ending == Ending::Exception) {
        EXPECT_TRUE(outcome.threw) << "no exception";
    }
    if (c.ending == Ending::Book) {
        EXPECT_FALSE(outcome.threw) << outcome.error;
    }
    if (c.ending == Ending::TwoEntries) {
        // A fatal assertion, because the lines below index into an archive that a failed
        // conversion would not have finished.
        ASSERT_FALSE(outcome.threw) << outcome.error;
        std::vector<std::string> problems;
        auto entries = readZip(outcome.archive, problems);
        // The message is evaluated only when the assertion fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "mimetype");
        EXPECT_EQ(entries[1].name, "META-INF/container.xml");
    } else if (outcome.threw) {
        EXPECT_FALSE(outcome.error.empty());
        // A fault in the document says where it is.
        if (!c.requireContent) {
            EXPECT_TRUE(std::regex_search(outcome.error, std::regex("[0-9]+:[0-9]+"))) << outcome.error;
        }
    } else {
        // Reached whenever nothing was thrown, so a case that allows either ending still has to
        // deliver a sound book.
        auto problems = checkBook(outcome.archive);
        for (auto& p : problems) ADD_FAILURE() << p;
    }
    auto secret = c.secret();
    if (!secret.empty()) {
        // Searches whatever was written, also after an exception.
        EXPECT_EQ(allEntryText(outcome.archive).find(secret), std::string::npos) << "leaked: " << secret;
    }
}

// GoogleTest needs unique alphanumeric case names, as each becomes part of the test's name.
// NulInText uses the s suffix because a plain literal would end at its embedded zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    testing::Values(
        Hostile{"EmptyStream", [] { return std::string(); }, Ending::Exception, true},
        Hostile{"EmptyStreamByDefault", [] { return std::string(); }, Ending::TwoEntries},
        Hostile{"OnlyCommentByDefault", [] { return std::string("<!-- none -->"); }, Ending::TwoEntries},
        Hostile{"OnlyDeclaration", [] { return std::string("<?xml version=\"1.0\"?>"); }, Ending::Exception, true},
        Hostile{"TruncatedBook", truncatedBook, Ending::Exception},
        Hostile{"Garbage", [] { return garbage(4096); }, Ending::Exception},
        Hostile{"GarbageAfterRoot", [] { return sampleBook(1) + garbage(64); }, Ending::Exception},
        Hostile{"NulInText", [] { return foDocument("", {"<fo:block>a\0b</fo:block>"s}); }, Ending::Exception},
        Hostile{"Nesting200000", [] { return nested(200000); }, Ending::Exception},
        Hostile{"Nesting1000", [] { return nested(1000); }, Ending::Either},
        Hostile{"BillionLaughs", billionLaughs, Ending::Either},
        Hostile{"ExternalEntity",
                [] {
                    // If the parser fetched the entity, the first line of that file would turn up
                    // in the book, which is what the secret looks for.
                    return withDoctype("<!DOCTYPE fo:root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>",
                                       "<fo:block>&x;</fo:block>");
                },
                Ending::Either, false, [] { return firstLineOf("/etc/passwd"); }},
        Hostile{"ExternalParameterEntity",
                [] {
                    // A parameter entity is expanded inside the DTD itself, so here the fetch
                    // would happen without a reference in the text.
                    return withDoctype("<!DOCTYPE fo:root [<!ENTITY % x SYSTEM \"/etc/passwd\"> %x;]>",
                                       "<fo:block>text</fo:block>");
                },
                Ending::Either, false, [] { return firstLineOf("/etc/passwd"); }},
        Hostile{"ExternalDtd",
                [] { return withDoctype("<!DOCTYPE fo:root SYSTEM \"/etc/passwd\">", "<fo:block>text</fo:block>"); },
                Ending::Either, false, [] { return firstLineOf("/etc/passwd"); }},
        Hostile{"MalformedUtf8", [] { return foDocument("", {"<fo:block>caf\xC3(</fo:block>"}); }, Ending::Exception},
        Hostile{"OverlongUtf8", [] { return foDocument("", {"<fo:block>\xC0\xAF</fo:block>"}); }, Ending::Exception},
        Hostile{"SurrogateUtf8", [] { return foDocument("", {"<fo:block>\xED\xA0\x80</fo:block>"}); },
                Ending::Exception},
        Hostile{"Utf8InName", [] { return foDocument("", {"<fo:bl\xFFock>x</fo:bl\xFFock>"}); }, Ending::Exception},
        Hostile{"Utf16WithByteOrderMark", utf16Book, Ending::Book},
        Hostile{"Latin1Declared", [] { return withEncoding("ISO-8859-1", "<fo:block>caf\xE9</fo:block>"); },
                Ending::Book},
        Hostile{"UnknownEncoding", [] { return withEncoding("EBCDIC-XYZ"); }, Ending::Exception},
        Hostile{"UndeclaredRootPrefix",
                [] {
                    auto fo = sampleBook(2);
                    // Removes the whole attribute: 12 characters for the blank, the name, the
                    // equals sign and two quotes, plus the namespace's length.
                    return fo.erase(fo.find(" xmlns:fo"), std::string(" xmlns:fo=\"\"").size() + kFoNamespace.size());
                },
                Ending::Either},
        Hostile{"UndeclaredPrefixesInContent",
                [] {
                    return foDocument("", {"<fo:block x:role=\"r\" fox:alt=\"a\">a<x:y z:w=\"1\">b</x:y>"
                                           "<fo:inline q:id=\"i\">c</fo:inline></fo:block>"});
                },
                Ending::Either},
        Hostile{"TwentyMegabyteAttribute", hugeAttribute, Ending::Book},
        Hostile{"HostileIds", hostileIds, Ending::Book},
        Hostile{"BookmarkWithoutTarget",
                [] {
                    // One target exists and one does not. A navPoint left pointing at the lost one
                    // would fail checkBook.
                    return foDocument(bookmark("nowhere", "Lost") + bookmark("here", "Found"),
                                      {"<fo:block id=\"here\">x</fo:block>"});
                },
                Ending::Book},
        Hostile{"DuplicateIds",
                [] {
                    // The id repeats within one piece of content and again in the next. inspectXml
                    // reports an id that occurs twice in the same entry, so the repeats must not
                    // reach the output unchanged.
                    return foDocument(bookmark("d", "D"),
                                      {"<fo:block id=\"d\">1</fo:block><fo:block id=\"d\">2</fo:block>",
                                       "<fo:block id=\"d\">3</fo:block>"});
                },
                Ending::Book}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
