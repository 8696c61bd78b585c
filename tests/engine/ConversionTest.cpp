/*
 * Turns small FO documents, built as strings, into books with testing::convert and checks what
 * comes out: archive entries, package metadata, XHTML text, images and warnings. Most tests write
 * into a scratch folder of their own, which also serves as the place relative image paths are
 * looked up, so image files must be written there before the conversion. The two tests that expect
 * an exception call EPUBEngine::process directly on memory streams. Several tests finish by
 * handing the written book.epub to epubcheck, so a book can meet the string checks and still fail
 * on validity.
 */
#include "BookFixture.h"
#include "FoFixture.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>
#include <xml/Dom.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::Book;
using testing::bookmark;
using testing::foBook;
using testing::pageSequence;
using testing::parse;

// The literal passed to insert serves as a ruler: its length is the offset just behind the root
// start tag, so fo:info becomes the root's first child. It has to match the beginning of what
// foBook returns character for character, language attribute included; if the two drift apart, the
// element lands inside a tag or in the wrong place.
const std::string kPlainBook =
    foBook("", pageSequence("<fo:block>first words</fo:block>") + pageSequence("<fo:block>second words</fo:block>"),
           "xml:lang=\"de-CH\"")
        .insert(std::string("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xml:lang=\"de-CH\">").size(),
                "<fo:info title=\"A Title\" author=\"An Author\"/>");

std::string opfText(const Book& book, const char* element)
{
    // pugixml knows no namespaces, so "dc:title" is matched as a literal name, prefix included. Of
    // several elements with that name the first one counts. A missing element reads as an empty
    // string, so a test expecting "" accepts both an absent and an empty element.
    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    return opf.child("package").child("metadata").child(element).text().get();
}

TEST(ConversionTest, ADocumentWithoutBookmarksBecomesOneFile)
{
    testing::ScratchFolder folder;
    Book book = testing::convert(kPlainBook, folder.path());
    // The whole list is compared, order included, so an extra entry fails too. The EPUB container
    // format requires mimetype to come first.
    EXPECT_EQ(book.entries, (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/root.html",
                                                      "OEBPS/epb.opf", "OEBPS/epb.ncx"}));
    // Both page sequences have to arrive in the one file, in document order, and nothing else may
    // appear in the body, such as the title from fo:info.
    EXPECT_EQ(testing::bodyWords(book.file("OEBPS/root.html")),
              (std::vector<std::string>{"first", "words", "second", "words"}));
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

// The renderer reads the elements a chapter takes whole from the parsed tree, each in its
// place. The marker makes the cut open the elements around it: inside that list the terms
// still make a definition list. A drawing keeps every shape, its arrowheads too; character
// data in pieces and an instruction that looks like the cut's own arrive as well.
TEST(ConversionTest, ChaptersReadTheirElementsFromTheTreeInPlace)
{
    // The id "two" sits on the second list item, so that chapter begins in the middle of the list
    // and the first item stays with chapter "one". Each part therefore needs a list opened around
    // its own item to yield terms and definitions.
    const std::string flow =
        "<fo:block id=\"one\">One</fo:block>"
        "<fo:list-block><fo:list-item><fo:list-item-label><fo:block>cat</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>a pet<![CDATA[ <purrs>]]></fo:block></fo:list-item-body></fo:list-item>"
        "<fo:list-item id=\"two\"><fo:list-item-label><fo:block>dog</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block><fo:marker marker-class-name=\"m\">running head</fo:marker>barks"
        "<?fo2epub-whole 0?> loudly</fo:block></fo:list-item-body></fo:list-item>"
        "</fo:list-block>"
        "<fo:block id=\"three\"><fo:instream-foreign-object><svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
        "width=\"9\" height=\"9\"><svg:defs><svg:marker id=\"tip\"/></svg:defs><svg:rect width=\"5\" height=\"5\"/>"
        "</svg:svg></fo:instream-foreign-object></fo:block>";
    const std::string fo = foBook(bookmark("one") + bookmark("two") + bookmark("three"), pageSequence(flow));
    // The same expectations hold for one thread and for four, so the result may not depend on how
    // the chapters are shared out.
    for (unsigned threads : {1u, 4u}) {
        testing::ScratchFolder folder;
        EPUBEngine::Options options;
        options.threads = threads;
        Book book = testing::convert(fo, folder.path(), options);
        std::string text;
        // The files are joined in spine order because the checks below ask whether something
        // survived, not which chapter holds it.
        for (const std::string& name : testing::spine(book)) text += book.file("OEBPS/" + name);
        // The tag is left open in the search so that attributes on the element do not matter.
        EXPECT_NE(text.find("<dt"), std::string::npos) << text;
        EXPECT_NE(text.find("<dd"), std::string::npos);
        // The angle brackets came from a CDATA section, where they are plain text, so they must be
        // escaped again in the XHTML.
        EXPECT_NE(text.find("a pet &lt;purrs&gt;"), std::string::npos) << text;
        // The processing instruction stands between these two words in the source. Finding them
        // joined shows that it leaves no trace and that the text on both sides of it is kept.
        EXPECT_NE(text.find("barks loudly"), std::string::npos);
        EXPECT_NE(text.find("<rect"), std::string::npos);
        EXPECT_NE(text.find("<marker id=\"tip\""), std::string::npos) << "a drawing's arrowhead is no FO marker";
        std::string report;
        EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
    }
}

// The publisher is not in the input, so the engine supplies it. The identifier is checked by its
// prefix alone, since its value depends on the input bytes.
TEST(ConversionTest, MetadataComesFromInfoAndTheLanguageFromTheRoot)
{
    testing::ScratchFolder folder;
    Book book = testing::convert(kPlainBook, folder.path());
    EXPECT_EQ(opfText(book, "dc:title"), "A Title");
    EXPECT_EQ(opfText(book, "dc:creator"), "An Author");
    EXPECT_EQ(opfText(book, "dc:publisher"), "Nivale");
    EXPECT_EQ(opfText(book, "dc:language"), "de-CH");
    EXPECT_TRUE(opfText(book, "dc:identifier").starts_with("urn:uuid:"));
}

// One FO document with the metadata expected from it. The name becomes part of the test's name, so
// it must be unique in the suite and consist of letters and digits. An empty creator means that
// none is expected.
struct MetadataCase {
    const char* name;
    std::string fo;
    const char* title;
    const char* creator;
    const char* language;
};

class MetadataTest : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataTest, FillsTitleCreatorAndLanguage)
{
    testing::ScratchFolder folder;
    Book book = testing::convert(GetParam().fo, folder.path());
    EXPECT_EQ(opfText(book, "dc:title"), GetParam().title);
    EXPECT_EQ(opfText(book, "dc:creator"), GetParam().creator);
    EXPECT_EQ(opfText(book, "dc:language"), GetParam().language);
    // The content documents carry the same language as the package.
    for (const std::string& file : book.contentFiles())
        EXPECT_NE(book.file(file).find("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" +
                                       std::string(GetParam().language) + "\""),
                  std::string::npos)
            << file;
}

// Puts the attributes into the root start tag and the content ahead of the page sequence. The
// fixed page sequence gives the book text, whatever metadata a case supplies.
std::string withRootStart(const std::string& attributes, const std::string& content)
{
    return "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" " + attributes + ">" + content +
           pageSequence("<fo:block>text</fo:block>") + "</fo:root>";
}

// The title is a set of language alternatives and the creator a sequence of two names, which the
// XmpAlone case expects joined as "Ann, Bob".
const std::string kXmp =
    "<fo:declarations><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Xmp "
    "Title</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bob</rdf:li></rdf:Seq>"
    "</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta></fo:declarations>";

// The cases fix an order of precedence. The first fo:info wins over XMP field by field, and a
// second fo:info is ignored even where the first lacks an author. A valid xml:lang comes before
// language, and country is appended only to a language without a region: "en" with "GB" gives
// "en-GB", while "en-US" with "GB" stays "en-US". Without a usable value the title is "Untitled"
// and the language "en-us". PlainXmpText binds its rdf and dc prefixes to made-up namespaces and
// is still read.
INSTANTIATE_TEST_SUITE_P(
    Sources, MetadataTest,
    ::testing::Values(
        MetadataCase{"FirstInfoOnly",
                     withRootStart("", "<fo:info title=\"One\"/><fo:info title=\"Two\" author=\"X\"/>"), "One", "",
                     "en-us"},
        MetadataCase{"XmpFillsWhatInfoLacks", withRootStart("language=\"fr\"", "<fo:info author=\"Info\"/>" + kXmp),
                     "Xmp Title", "Info", "fr"},
        MetadataCase{"XmpAlone", withRootStart("language=\"en\" country=\"GB\"", kXmp), "Xmp Title", "Ann, Bob",
                     "en-GB"},
        MetadataCase{"PlainXmpText",
                     withRootStart("", "<fo:declarations><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                       "xmlns:rdf=\"r\"><rdf:Description><dc:title xmlns:dc=\"d\">Bash Guide"
                                       "</dc:title><dc:creator xmlns:dc=\"d\">M. G.</dc:creator></rdf:Description>"
                                       "</rdf:RDF></x:xmpmeta></fo:declarations>"),
                     "Bash Guide", "M. G.", "en-us"},
        MetadataCase{"LanguageNone", withRootStart("language=\"none\"", ""), "Untitled", "", "en-us"},
        // A value that is no language tag is passed over, by the package and the chapters alike.
        MetadataCase{"XmlLangNoTag", withRootStart("xml:lang=\"-en--\" language=\"fr\"", ""), "Untitled", "", "fr"},
        MetadataCase{"XmlLangTrimmed", withRootStart("xml:lang=\" pt-BR \"", ""), "Untitled", "", "pt-BR"},
        MetadataCase{"CountryNone", withRootStart("language=\"de\" country=\"none\"", ""), "Untitled", "", "de"},
        MetadataCase{"LanguageWithRegion", withRootStart("language=\"en-US\" country=\"GB\"", ""), "Untitled", "",
                     "en-US"}),
    [](const ::testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.name); });

// The bookmark points to an id that exists nowhere. One content file is still expected, because a
// package needs something in its spine to be valid.
TEST(ConversionTest, BookmarksWithoutPageSequencesStillMakeAValidBook)
{
    testing::ScratchFolder folder;
    Book book = testing::convert(foBook(bookmark("a"), ""), folder.path());
    EXPECT_EQ(book.contentFiles().size(), 1u);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

TEST(ConversionTest, NoRootElementGivesTheTwoFixedEntries)
{
    testing::ScratchFolder folder;
    // Empty input and input holding just a declaration and a comment are treated alike: with
    // default options neither is an error, and no package file is written.
    for (std::string fo : {std::string(), std::string("<?xml version=\"1.0\"?>\n<!-- nothing -->\n")}) {
        Book book = testing::convert(fo, folder.path());
        EXPECT_EQ(book.entries, (std::vector<std::string>{"mimetype", "META-INF/container.xml"}));
    }
}

TEST(ConversionTest, NoRootElementIsAnErrorWhenContentIsRequired)
{
    EPUBEngine::Options options;
    options.requireContent = true;
    auto input = Core::makeObject<Core::IO::MemoryStream>(std::string_view("<!-- nothing -->"));
    auto output = Core::makeObject<Core::IO::MemoryStream>();
    try {
        EPUBEngine::process(input, output, ".", options);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        // It is reached when process accepts the input.
        FAIL() << "no exception";
    } catch (const Core::FormatException& e) {
        EXPECT_STREQ(e.what(), "the document has no root element");
    }
}

TEST(ConversionTest, AParseErrorNamesLineAndColumn)
{
    // The block is still open when the root's end tag arrives on the third line, so that is where
    // the error must be reported. The column is only required to be set, as its exact value
    // depends on where the parser stops.
    auto input = Core::makeObject<Core::IO::MemoryStream>(std::string_view("<fo:root>\n  <fo:block>\n</fo:root>"));
    auto output = Core::makeObject<Core::IO::MemoryStream>();
    try {
        EPUBEngine::process(input, output, ".");
        FAIL() << "no exception";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_GT(e.column(), 0u);
        EXPECT_NE(std::string(e.what()).find("3:"), std::string::npos) << e.what();
    }
}

TEST(ConversionTest, TheIdentifierFollowsTheInputBytes)
{
    testing::ScratchFolder folder;
    std::string a = opfText(testing::convert(kPlainBook, folder.path()), "dc:identifier");
    std::string again = opfText(testing::convert(kPlainBook, folder.path()), "dc:identifier");
    // One space after the root's end tag leaves the document's content as it was, yet the
    // identifier must change: it follows the raw bytes, not the parsed tree.
    std::string other = opfText(testing::convert(kPlainBook + " ", folder.path()), "dc:identifier");
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    // The navigation file repeats the identifier as dtb:uid, and it must equal the one in the
    // package.
    pugi::xml_document ncx = parse(testing::convert(kPlainBook, folder.path()).file("OEBPS/epb.ncx"));
    bool found = false;
    for (pugi::xml_node meta : ncx.child("ncx").child("head").children("meta"))
        if (std::string_view(meta.attribute("name").value()) == "dtb:uid") {
            EXPECT_EQ(meta.attribute("content").value(), a);
            found = true;
        }
    // Without this flag the test would pass when no dtb:uid is present, since the comparison in
    // the loop would not run.
    EXPECT_TRUE(found);
}

TEST(ConversionTest, SourceDateEpochGivesByteIdenticalBooks)
{
    testing::ScratchFolder folder;
    // The variable must be set before the first conversion. 1700000000 seconds after the epoch is
    // 2023-11-14 22:13:20 UTC, the date looked for in dc:date below.
    testing::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1700000000");
    std::string fo = foBook(bookmark("a") + bookmark("b"),
                            pageSequence("<fo:block id=\"a\">one</fo:block><fo:block id=\"b\">two</fo:block>"));
    std::string first = testing::convert(fo, folder.path()).archive;
    std::string second = testing::convert(fo, folder.path()).archive;
    // The archives are compared as raw bytes, so the entries' order and time stamps count as much
    // as their content.
    EXPECT_EQ(first, second);
    EXPECT_NE(opfText(testing::convert(fo, folder.path()), "dc:date").find("2023-11-14"), std::string::npos);
}

}  // namespace
}  // namespace EPUB::engine

namespace EPUB::engine {
namespace {

using testing::Book;
using testing::foBook;
using testing::pageSequence;

// The length is passed because the data contains zero bytes: built from the bare literal, the
// string would end at the first of them. It must be kept equal to the number of bytes listed.
const std::string kDotPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x90\x77\x53\xDE\x00\x00\x00\x0C\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9\xFE\x92"
    "\xEF\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    69);

// Three references are tried: a PNG in url() form, an EPS figure with a PNG of the same base name
// beside it, and a file that does not exist. The single warning must be about the missing file, so
// the EPS figure has to pass without one.
TEST(ImageBookTest, ImagesReachTheBookAndMissingOnesShowTheirAltText)
{
    testing::ScratchFolder folder;
    folder.write("pics/dot.png", kDotPng);
    folder.write("pics/fig.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    folder.write("pics/fig.png", kDotPng);
    std::string fo =
        foBook("",
               pageSequence("<fo:block>A dot <fo:external-graphic src=\"url('pics/dot.png')\"/> and a figure "
                            "<fo:external-graphic src=\"pics/fig.eps\"/> and <fo:external-graphic "
                            "xmlns:fox=\"http://xmlgraphics.apache.org/fop/extensions\" src=\"url(gone.png)\" "
                            "fox:alt-text=\"a lost picture\"/></fo:block>"),
               "xmlns:fox=\"http://xmlgraphics.apache.org/fop/extensions\"");
    Book book = testing::convert(fo, folder.path());
    ASSERT_EQ(book.warnings.size(), 1u);
    EXPECT_NE(book.warnings[0].find("gone.png"), std::string::npos) << book.warnings[0];

    std::vector<std::string> images;
    for (const std::string& entry : book.entries)
        if (entry.starts_with("OEBPS/images/")) images.push_back(entry);
    ASSERT_EQ(images.size(), 1u);  // the same bytes twice are stored once
    EXPECT_EQ(book.file(images[0]), kDotPng);
    const std::string& xhtml = book.file("OEBPS/root.html");
    // Images have to be entries of the archive, not data URIs inside the XHTML.
    EXPECT_EQ(xhtml.find("data:"), std::string::npos);
    EXPECT_NE(xhtml.find("a lost picture"), std::string::npos);
    // The missing picture leaves its alternative text behind but no reference to its file, which
    // would point to nothing in the book.
    EXPECT_EQ(xhtml.find("gone.png"), std::string::npos);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

// The widths every style declaration of the book's content files gives, in file order.
std::vector<std::string> widthsOf(const Book& book)
{
    // The search also matches the tail of longer property names such as max-width. A value ends at
    // a semicolon, a closing brace or a quote, so rules in a style sheet and style attributes are
    // both read: "width:50%;" gives "width:50%".
    std::vector<std::string> widths;
    for (const std::string& file : book.contentFiles()) {
        const std::string& xhtml = book.file(file);
        for (std::size_t at = xhtml.find("width:"); at != std::string::npos; at = xhtml.find("width:", at + 1))
            widths.push_back(xhtml.substr(at, xhtml.find_first_of(";}\"", at) - at));
    }
    return widths;
}

// A chapter is wrapped on a letter page of its own; its widths are still shares of the
// source page's 4in body, as they are when the document is rendered whole.
TEST(ImageBookTest, WidthsFollowTheSourcePageWithAndWithoutBookmarks)
{
    testing::ScratchFolder folder;
    folder.write("dot.png", kDotPng);
    // The two books differ in the bookmark tree alone. The body is 4in wide: the 6in page loses
    // 0.5in on each side to the page margins and another 0.5in on each side to the region's. The
    // 2in table is therefore half of it.
    auto book = [&](const std::string& bookmarks) {
        return "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:layout-master-set>"
               "<fo:simple-page-master master-name=\"p\" page-width=\"6in\" margin-left=\"0.5in\" margin=\"0.5in\">"
               "<fo:region-body margin-left=\"0.5in\" margin-right=\"0.5in\"/></fo:simple-page-master>"
               "</fo:layout-master-set>" +
               bookmarks +
               "<fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">"
               "<fo:block id=\"c\">Text <fo:external-graphic src=\"dot.png\" content-width=\"3in\"/></fo:block>"
               "<fo:table width=\"2in\"><fo:table-body><fo:table-row><fo:table-cell><fo:block>cell</fo:block>"
               "</fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    };
    Book whole = testing::convert(book(""), folder.path());
    Book chaptered = testing::convert(
        book("<fo:bookmark-tree><fo:bookmark internal-destination=\"c\"><fo:bookmark-title>C</fo:bookmark-title>"
             "</fo:bookmark></fo:bookmark-tree>"),
        folder.path());
    // Confirms that the bookmark really produced a chapter file. Otherwise the comparison below
    // could set two books rendered the same way against each other.
    ASSERT_EQ(chaptered.contentFiles(), std::vector<std::string>{"OEBPS/c.html"});
    std::vector<std::string> widths = widthsOf(whole);
    EXPECT_EQ(widthsOf(chaptered), widths);
    // Two empty lists would be equal as well, so one known value is required: the table's 2in of
    // 4in, which is 50%.
    EXPECT_NE(std::find(widths.begin(), widths.end(), "width:50%"), widths.end()) << ::testing::PrintToString(widths);
}

}  // namespace
}  // namespace EPUB::engine
