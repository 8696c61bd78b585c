/*
 * Runs the EPUB engine on small FO books with options set and checks the package that comes out.
 * Successful conversions go through testing::convert, whose result gives the book's files by path;
 * the tests then read epb.opf, the NCX or the content files with pugixml, and hand book.epub in
 * the scratch folder to epubcheck or calibre. Expected failures call EPUBEngine::process directly
 * on memory streams, so that the output can be seen to be still empty after the exception. The
 * sample books and the cover image are constants that the tests share.
 */
#include "BookFixture.h"
#include "FoFixture.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::Book;
using testing::bookmark;
using testing::foBook;
using testing::pageSequence;
using testing::parse;

// An 8x8 red PNG that readers and calibre decode.
const std::string kCoverPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x02\x00\x00"
    "\x00\x4b\x6d\x29\xdc\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\xa3\xa4\x84\x15\x31\x0c\x2d\x09\x00\xbc\xce"
    "\x44\x01\x3e\xb2\x93\xcb\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// The insertion point is found by searching for the language attribute together with the closing
// bracket, so xml:lang has to be the last attribute that foBook writes into the root's start tag.
// Title, author and language given here are values that the overrides must replace.
const std::string kInfoBook = [] {
    std::string fo = foBook("", pageSequence("<fo:block>some words</fo:block>"), "xml:lang=\"de\"");
    const std::string root = "xml:lang=\"de\">";
    return fo.insert(fo.find(root) + root.size(), "<fo:info title=\"Document Title\" author=\"Document Author\"/>");
}();

const std::string kChapteredBook = foBook(bookmark("c1") + bookmark("c2"),
                                          pageSequence("<fo:block>front</fo:block><fo:block id=\"c1\">one</fo:block>") +
                                              pageSequence("<fo:block id=\"c2\">two</fo:block>"));

// One option and the place where its value must show up. The setter is a plain function pointer,
// so the lambdas in the table can't capture anything.
struct OverrideCase {
    const char* name;
    void (*set)(EPUBEngine::Options&);
    const char* xpath;  // into epb.opf
    const char* expected;
};

// The leading colons are needed: inside this namespace plain testing means the project's own
// fixtures, not GoogleTest.
class MetadataOverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(MetadataOverrideTest, ReplacesWhatTheDocumentGives)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    GetParam().set(options);
    Book book = testing::convert(kInfoBook, folder.path(), options);
    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    // If the query finds nothing, pugixml hands back a null node whose text is an empty string, so
    // a missing element shows as a failed comparison and not as a crash.
    EXPECT_STREQ(opf.select_node(GetParam().xpath).node().text().get(), GetParam().expected);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

// NoOverride sets nothing and so shows that the title comes from fo:info when the option is left
// alone. The title case carries an en dash as its three UTF-8 bytes, E2 80 93. The case names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Overrides, MetadataOverrideTest,
    ::testing::Values(OverrideCase{"NoOverride", [](EPUBEngine::Options&) {}, "//*[name()='dc:title']",
                                   "Document Title"},
                      OverrideCase{"Title", [](EPUBEngine::Options& o) { o.title = "Ein Titel \xE2\x80\x93 neu"; },
                                   "//*[name()='dc:title']", "Ein Titel \xE2\x80\x93 neu"},
                      OverrideCase{"Author", [](EPUBEngine::Options& o) { o.author = "Ann Other"; },
                                   "//*[name()='dc:creator']", "Ann Other"},
                      OverrideCase{"Language", [](EPUBEngine::Options& o) { o.language = "fr-CA"; },
                                   "//*[name()='dc:language']", "fr-CA"},
                      OverrideCase{"Identifier", [](EPUBEngine::Options& o) { o.identifier = "isbn:9780000000002"; },
                                   "//*[name()='dc:identifier']", "isbn:9780000000002"},
                      OverrideCase{"Publisher", [](EPUBEngine::Options& o) { o.publisher = "Small Press"; },
                                   "//*[name()='dc:publisher']", "Small Press"},
                      OverrideCase{"Date", [](EPUBEngine::Options& o) { o.date = "2019-11-05"; },
                                   "//*[name()='dc:date']", "2019-11-05"},
                      OverrideCase{"FullDate", [](EPUBEngine::Options& o) { o.date = "2019-11-05T08:15:30+01:00"; },
                                   "//*[name()='dc:date']", "2019-11-05T08:15:30+01:00"}),
    [](const ::testing::TestParamInfo<OverrideCase>& info) { return std::string(info.param.name); });

// An NCX names its book by the dtb:uid meta, which has to equal the package identifier, so an
// override that reached epb.opf alone would leave the two apart.
TEST(MetadataOverrideTest, TheIdentifierIsAlsoTheNavigationUidAndTheLanguageReachesTheContent)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    options.identifier = "urn:isbn:9780000000002";
    options.language = "fr";
    Book book = testing::convert(kChapteredBook, folder.path(), options);
    pugi::xml_document ncx = parse(book.file("OEBPS/epb.ncx"));
    EXPECT_STREQ(ncx.select_node("//*[@name='dtb:uid']").node().attribute("content").value(), "urn:isbn:9780000000002");
    for (const std::string& name : book.contentFiles())
        EXPECT_STREQ(parse(book.file(name)).child("html").attribute("xml:lang").value(), "fr") << name;
}

// Calls process directly to keep hold of the output stream. A size of 0 after the throw means that
// the date was rejected before the first byte was written, so the target isn't left with half a
// book.
TEST(MetadataOverrideTest, AMalformedDateFailsBeforeTheOutputIsTouched)
{
    EPUBEngine::Options options;
    options.date = "5 May 2024";
    auto input = Core::makeObject<Core::IO::MemoryStream>(std::string_view(kInfoBook));
    auto output = Core::makeObject<Core::IO::MemoryStream>();
    EXPECT_THROW(EPUBEngine::process(input, output, "", options), Core::ArgumentException);
    EXPECT_EQ(output->view().size(), 0u);
}

// The cover as calibre finds it (empty when it finds none).
std::string calibreCover(const std::filesystem::path& epub, const std::filesystem::path& image)
{
    const std::string command =
        "ebook-meta '" + epub.string() + "' --get-cover='" + image.string() + "' >/dev/null 2>&1";
    // A run may end with status 0 and still leave no image, so both are tested. Either way the
    // result is an empty string, which can't equal kCoverPng with its 74 bytes.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(image)) return {};
    std::ifstream in(image, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Follows the cover through the package by its references: the meta element named cover gives a
// manifest id, the item gives the href, and the href gives the stored bytes.
TEST(CoverOptionTest, BecomesTheNamedImageAndTheFirstPageAndTheGuideCover)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    options.coverImage = folder.write("art/front.png", kCoverPng).string();
    Book book = testing::convert(kChapteredBook, folder.path(), options);

    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    pugi::xml_node package = opf.child("package");
    pugi::xml_node manifest = package.child("manifest");
    const char* imageId =
        package.child("metadata").find_child_by_attribute("meta", "name", "cover").attribute("content").value();
    pugi::xml_node image = manifest.find_child_by_attribute("item", "id", imageId);
    ASSERT_TRUE(image) << "no manifest item '" << imageId << "'";
    EXPECT_STREQ(image.attribute("media-type").value(), "image/png");
    EXPECT_EQ(book.file(std::string("OEBPS/") + image.attribute("href").value()), kCoverPng);

    // The first itemref of the spine decides which page comes first; its idref leads over the
    // manifest to the cover page, and the guide must name that same page.
    pugi::xml_node first = manifest.find_child_by_attribute(
        "item", "id", package.child("spine").child("itemref").attribute("idref").value());
    const std::string pageHref = first.attribute("href").value();
    pugi::xml_node guide = package.child("guide").find_child_by_attribute("reference", "type", "cover");
    EXPECT_EQ(guide.attribute("href").value(), pageHref);
    pugi::xml_document page = parse(book.file("OEBPS/" + pageHref));
    EXPECT_STREQ(page.select_node("//*[local-name()='img']").node().attribute("src").value(),
                 image.attribute("href").value());

    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
    // Has to stay near the end: the skip returns from the test, so the checks that don't need
    // calibre have run by then, and a failure among them still counts as a failure.
    if (std::system("command -v ebook-meta >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "calibre's ebook-meta is not installed";
    EXPECT_EQ(calibreCover(folder.path() / "book.epub", folder.path() / "found.png"), kCoverPng);
}

struct CoverFailure {
    const char* name;
    std::string (*prepare)(const testing::ScratchFolder&);  // the path given as the cover
    const char* reason;
};

class CoverFailureTest : public ::testing::TestWithParam<CoverFailure> {};

TEST_P(CoverFailureTest, IsAnIOExceptionNamingTheFile)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    options.coverImage = GetParam().prepare(folder);
    auto input = Core::makeObject<Core::IO::MemoryStream>(std::string_view(kInfoBook));
    auto output = Core::makeObject<Core::IO::MemoryStream>();
    // A try block takes the place of EXPECT_THROW so that the message can be examined. An
    // exception of another type leaves the test body, and GoogleTest reports that as a failure.
    try {
        EPUBEngine::process(input, output, folder.path().string(), options);
        ADD_FAILURE() << "no exception";
    } catch (const Core::IOException& failure) {
        EXPECT_NE(failure.message().find("'" + options.coverImage.toUtf8() + "'"), std::string::npos)
            << failure.message();
        EXPECT_NE(failure.message().find(GetParam().reason), std::string::npos) << failure.message();
    }
    EXPECT_EQ(output->view().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CoverFailureTest,
    ::testing::Values(
        CoverFailure{"Missing", [](const testing::ScratchFolder& f) { return (f.path() / "none.png").string(); },
                     "does not exist"},
        CoverFailure{"Folder", [](const testing::ScratchFolder& f) { return f.path().string(); }, "not a regular file"},
        CoverFailure{"Fifo",
                     [](const testing::ScratchFolder& f) {
                         const std::string path = (f.path() / "pipe.png").string();
                         // Opening a pipe for reading blocks until a writer comes, so the file
                         // type has to be examined before the open; otherwise this case would
                         // hang. EXPECT is used because ASSERT needs a function that returns void,
                         // and this lambda returns the path.
                         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                         return path;
                     },
                     "not a regular file"},
        CoverFailure{"NoImage",
                     [](const testing::ScratchFolder& f) { return f.write("cover.pdf", "%PDF-1.4\n").string(); },
                     "not PNG, JPEG, GIF or SVG"}),
    [](const ::testing::TestParamInfo<CoverFailure>& info) { return std::string(info.param.name); });

TEST(UserStylesheetTest, IsStoredOnceAndLinkedAfterOurStyleInEveryContentFile)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    options.userStylesheet = "p { text-indent: 2em; }\n";
    Book book = testing::convert(kChapteredBook, folder.path(), options);

    EXPECT_EQ(book.file("OEBPS/user.css"), options.userStylesheet);
    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    pugi::xml_node item = opf.child("package").child("manifest").find_child_by_attribute("item", "href", "user.css");
    EXPECT_STREQ(item.attribute("media-type").value(), "text/css");

    const std::vector<std::string> files = book.contentFiles();
    ASSERT_GE(files.size(), 3u);  // the front matter and two chapters
    for (const std::string& name : files) {
        pugi::xml_document xhtml = parse(book.file(name));
        pugi::xml_node head = xhtml.child("html").child("head");
        // With equal specificity the later CSS rule wins, so the link must be the last child of
        // head for the user's rules to override the built-in ones.
        pugi::xml_node last = head.last_child();
        EXPECT_STREQ(last.name(), "link") << name;
        EXPECT_STREQ(last.attribute("href").value(), "user.css") << name;
        EXPECT_STREQ(last.attribute("rel").value(), "stylesheet") << name;
        EXPECT_TRUE(head.child("style")) << name << ": our own style comes first";
    }
    EXPECT_TRUE(book.warnings.empty()) << ::testing::PrintToString(book.warnings);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

TEST(UserStylesheetTest, WarnsOfWhatAdobeRejectsAndKeepsItAnyway)
{
    testing::ScratchFolder folder;
    EPUBEngine::Options options;
    options.userStylesheet = "div { display: flex }\n@media screen { p { width: 90vw } }\n";
    Book book = testing::convert(kInfoBook, folder.path(), options);
    // Fatal because the next line indexes the list. The count is fixed at three for this sheet,
    // while the wording is checked for the first warning alone.
    ASSERT_EQ(book.warnings.size(), 3u) << ::testing::PrintToString(book.warnings);
    EXPECT_NE(book.warnings[0].find("flexbox"), std::string::npos);
    EXPECT_EQ(book.file("OEBPS/user.css"), options.userStylesheet);
}

// Checks both halves: no stored file, and no reference to it that would point at nothing.
TEST(UserStylesheetTest, WithoutOneNothingIsLinked)
{
    testing::ScratchFolder folder;
    Book book = testing::convert(kChapteredBook, folder.path());
    EXPECT_EQ(book.files.count("OEBPS/user.css"), 0u);
    for (const std::string& name : book.contentFiles())
        EXPECT_EQ(book.file(name).find("user.css"), std::string::npos) << name;
}

}  // namespace
}  // namespace EPUB::engine
