/*
 * Converts whole FO books and checks the finished package: its entries, spine, links, navigation
 * points and the words in reading order. The fixture's tests share one small book; the others use
 * a book of ids unfit for file names and a large print book from the corpus. Where epubcheck is
 * run, it reads the book.epub that the conversion left in the scratch folder, so the folder must
 * still exist then.
 */
#include "BookFixture.h"
#include "FoFixture.h"

#include "engine/ChapterNames.h"

#include <pugixml.hpp>
#include <support/Corpus.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::Book;
using testing::bookmark;
using testing::foBook;
using testing::pageSequence;
using testing::parse;
using testing::spine;

// The path inside the package. The spine lists names without "OEBPS/", so comparisons with it use
// frontFileName() directly.
const std::string kFront = "OEBPS/" + frontFileName();

// Nested targets with content between and after them, front matter, a page-sequence without
// a target, an inline target, a bookmark to a missing id, a duplicate bookmark, and links.
const std::string kBook = foBook(
    "<fo:bookmark internal-destination=\"c1\"><fo:bookmark-title>One</fo:bookmark-title>" + bookmark("s1") +
        bookmark("s2") + "</fo:bookmark>" + bookmark("in") + bookmark("c2") + bookmark("missing") + bookmark("c1"),
    pageSequence("<fo:block>front words</fo:block>"
                 "<fo:block id=\"c1\" font-size=\"12pt\"><fo:block>title one</fo:block>"
                 "<fo:block>see <fo:basic-link internal-destination=\"s2\">later section</fo:basic-link> and "
                 "<fo:basic-link internal-destination=\"c1\">this</fo:basic-link> and "
                 "<fo:basic-link internal-destination=\"nowhere\">nothing</fo:basic-link></fo:block>"
                 "<fo:block id=\"s1\"><fo:block>section one</fo:block></fo:block>"
                 "<fo:block>between sections</fo:block>"
                 "<fo:block id=\"s2\">section two</fo:block>"
                 "<fo:block>after sections</fo:block></fo:block>") +
        pageSequence("<fo:block>sequence without target</fo:block>") +
        pageSequence("<fo:block>before c2</fo:block><fo:block id=\"c2\">chapter two has an <fo:inline id=\"in\">"
                     "inline target</fo:inline> inside <fo:basic-link internal-destination=\"c1\">back</fo:basic-link>"
                     "</fo:block>"));

// Where a navigation point leads and its place in the play order, both kept as the text of the
// attribute.
struct NavPoint {
    std::string src;
    std::string playOrder;
};

// Gathers points of every depth into one flat list. A missing child or attribute gives an empty
// string, because pugixml answers queries on an absent node with an empty value.
std::vector<NavPoint> navPoints(const Book& book)
{
    pugi::xml_document ncx = parse(book.file("OEBPS/epb.ncx"));
    std::vector<NavPoint> points;
    for (pugi::xpath_node point : ncx.select_nodes("//navPoint"))
        points.push_back(NavPoint{point.node().child("content").attribute("src").value(),
                                  point.node().attribute("playOrder").value()});
    return points;
}

// An anchor without an href is not listed, so the size of the result is the number of working
// links on the page.
std::vector<std::string> hrefsOf(const std::string& xhtml)
{
    pugi::xml_document document = parse(xhtml);
    std::vector<std::string> hrefs;
    for (pugi::xpath_node link : document.select_nodes("//a[@href]"))
        hrefs.push_back(link.node().attribute("href").value());
    return hrefs;
}

// GoogleTest makes a new fixture object for each test, so the book is converted again every time
// into a folder of its own, which lasts until that test ends.
class ChapteredBookTest : public ::testing::Test {
protected:
    void SetUp() override { book_ = testing::convert(kBook, folder_.path()); }
    testing::ScratchFolder folder_;
    Book book_;
};

TEST_F(ChapteredBookTest, OneFilePerBlockTargetInBookmarkOrder)
{
    // The inline target "in", the missing id and the repeated bookmark to "c1" add no file, and
    // neither does the page-sequence without a target.
    EXPECT_EQ(book_.entries,
              (std::vector<std::string>{"mimetype", "META-INF/container.xml", kFront, "OEBPS/c1.html", "OEBPS/s1.html",
                                        "OEBPS/s2.html", "OEBPS/c2.html", "OEBPS/epb.opf", "OEBPS/epb.ncx"}));
    EXPECT_EQ(spine(book_), (std::vector<std::string>{frontFileName(), "c1.html", "s1.html", "s2.html", "c2.html"}));
}

TEST_F(ChapteredBookTest, EveryWordOfTheFlowsAppearsOnceInReadingOrder)
{
    std::vector<std::string> words;
    // Pages are read in spine order, so a word lost, doubled or moved where the flow is cut into
    // files makes the lists differ.
    for (const std::string& file : spine(book_))
        for (std::string& word : testing::bodyWords(book_.file("OEBPS/" + file))) words.push_back(std::move(word));
    EXPECT_EQ(words, testing::flowWords(kBook));
}

TEST_F(ChapteredBookTest, LinksPointAcrossFilesAndNeverDangle)
{
    std::vector<std::string> c1 = hrefsOf(book_.file("OEBPS/c1.html"));
    ASSERT_EQ(c1.size(), 2u);  // the link to an id that exists nowhere is plain text
    // Only the file part is pinned; a fragment may follow it. The link to "c1" from within its own
    // file is a bare fragment instead.
    EXPECT_TRUE(c1[0].starts_with("s2.html")) << c1[0];
    EXPECT_EQ(c1[1], "#c1");
    std::vector<std::string> c2 = hrefsOf(book_.file("OEBPS/c2.html"));
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_TRUE(c2[0].starts_with("c1.html")) << c2[0];
}

TEST_F(ChapteredBookTest, EveryBookmarkHasAWorkingNavigationPoint)
{
    std::vector<NavPoint> points = navPoints(book_);
    ASSERT_EQ(points.size(), 7u);
    std::vector<std::string> sources;
    for (const NavPoint& point : points) sources.push_back(point.src);
    // The sixth entry is the bookmark to the missing id: it still gets a point, which leads to
    // c2.html like the bookmark before it.
    EXPECT_EQ(sources, (std::vector<std::string>{"c1.html", "s1.html", "s2.html", "c2.html#in", "c2.html", "c2.html",
                                                 "c1.html"}));
    // Points 0 and 6 both lead to c1.html, and an NCX gives points with the same target the same
    // playOrder.
    EXPECT_EQ(points[6].playOrder, points[0].playOrder);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder_.path() / "book.epub", report)) << report;
}

TEST(ChapteredBookNamesTest, UnsafeIdsStayInsideTheBookAndPassEpubcheck)
{
    testing::ScratchFolder folder;
    std::string fo = foBook(bookmark("../../x") + bookmark("/x") + bookmark("a\\b") + bookmark("CON") +
                                bookmark("Case") + bookmark("case"),
                            pageSequence("<fo:block id=\"../../x\">one</fo:block><fo:block id=\"/x\">two</fo:block>"
                                         "<fo:block id=\"a\\b\">three</fo:block><fo:block id=\"CON\">four</fo:block>"
                                         "<fo:block id=\"Case\">five</fo:block><fo:block id=\"case\">six</fo:block>"));
    Book book = testing::convert(fo, folder.path());
    std::vector<std::string> files = book.contentFiles();
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& file : files) {
        // Drops "OEBPS/" (six characters) here and ".html" (five) below: "OEBPS/Case.html" gives
        // "Case".
        std::string name = file.substr(6);
        EXPECT_TRUE(isPlainFileStem(name.substr(0, name.size() - 5))) << file;
    }
    // "Case" comes before "case" in the document, so it is the one that keeps its own name.
    EXPECT_EQ(files[4], "OEBPS/Case.html");
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

// A real book whose images are EPS with PNG siblings beside them.
TEST(ChapteredBookCorpusTest, PrintBookConvertsWithEveryImage)
{
    const std::filesystem::path corpus = TestSupport::corpusBook("Bash-Beginners-Guide-print");
    FO2EPUB_SKIP_WITHOUT_CORPUS_FILE(corpus);
    std::ifstream in(corpus, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    std::string fo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path(), {}, corpus.parent_path().string());
    EXPECT_GT(book.contentFiles().size(), 100u);
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one warning in the list.
    EXPECT_TRUE(book.warnings.empty()) << book.warnings.front();
    std::size_t images = 0;
    for (const std::string& entry : book.entries) images += entry.starts_with("OEBPS/images/") ? 1 : 0;
    EXPECT_EQ(images, 6u);
    std::string report;
    // Prints at most 3000 characters of the report; substr() returns a shorter report whole.
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report.substr(0, 3000);
}

}  // namespace
}  // namespace EPUB::engine
