// The book's language and title when the document says little: languages stated anywhere
// reach the XHTML on both paths, and a book always has a title.
#include "BookFixture.h"
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/FoTree.h"
#include "engine/TableOfContents.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::Book;
using testing::bookmark;
using testing::foBook;
using testing::pageSequence;
using testing::parse;

// Reads an element of the package metadata; the prefix, as in dc:title, is part of the name for
// pugixml. A missing element gives the empty string, as lookups on an empty node yield empty
// results.
std::string opfText(const Book& book, const char* element)
{
    return parse(book.file("OEBPS/epb.opf")).child("package").child("metadata").child(element).text().get();
}

// The language a reader gives the word: xml:lang on its nearest element that has one.
std::string languageOfWord(const Book& book, const std::string& word)
{
    // Takes the first text node with the word, in archive order, and climbs from its parent to the
    // nearest xml:lang. The two bracketed results keep a word without a language apart from a word
    // found in no file.
    for (const std::string& name : book.contentFiles()) {
        pugi::xml_document xhtml = parse(book.file(name));
        // The word is placed between single quotes in the XPath, so it must not contain one. A
        // match inside a longer word counts too.
        pugi::xpath_node text = xhtml.select_node(("//text()[contains(., '" + word + "')]").c_str());
        if (!text) continue;
        for (pugi::xml_node element = text.node().parent(); element; element = element.parent())
            if (pugi::xml_attribute lang = element.attribute("xml:lang")) return lang.value();
        return "(none)";
    }
    return "(missing)";
}

// The parameter says whether the document gets bookmarks, which decides between a chaptered book
// and a single file.
class BookLanguageTest : public ::testing::TestWithParam<bool> {};

TEST_P(BookLanguageTest, EveryStatedLanguageReachesTheXhtml)
{
    // Both runs use the same page-sequences and expect the same languages, so a language lost on
    // one path only would show in that run alone.
    const bool chaptered = GetParam();
    // Finnish only on the first page-sequence, as TEI's stylesheets write it; the first
    // language stated in the flow is French.
    std::string fo = foBook(chaptered ? bookmark("c1") + bookmark("c2") : "",
                            pageSequence("<fo:block id=\"c1\" xml:lang=\"fr\">Bonjour</fo:block>"
                                         "<fo:block>Hyvää <fo:inline xml:lang=\"sv\">dag</fo:inline></fo:block>",
                                         "language=\"fi\"") +
                                pageSequence("<fo:block id=\"c2\">Guten</fo:block>"
                                             "<fo:block language=\"en\" country=\"GB\">colour</fo:block>",
                                             "language=\"de\""));
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    // The book takes the language of its first page-sequence, not the French of the first block in
    // it.
    EXPECT_EQ(opfText(book, "dc:language"), "fi");
    EXPECT_EQ(languageOfWord(book, "Bonjour"), "fr");
    // Hyvää has no language on its own block and takes fi from the page-sequence, while dag in the
    // same block keeps the sv of its inline.
    EXPECT_EQ(languageOfWord(book, "Hyvää"), "fi");
    EXPECT_EQ(languageOfWord(book, "dag"), "sv");
    EXPECT_EQ(languageOfWord(book, "Guten"), "de");
    // language and country are joined into one tag, and the block's own language wins over the de
    // of its page-sequence.
    EXPECT_EQ(languageOfWord(book, "colour"), "en-GB");
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Paths, BookLanguageTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "chaptered" : "singleFile");
});

TEST(BookTitleTest, WithoutMetadataTheFirstHeadingThenTheDocumentNameTitlesTheBook)
{
    // The heading is an ordinary block that stands out only by its large bold type.
    const std::string heading =
        "<fo:block font-size=\"24pt\" font-weight=\"bold\">The Heading</fo:block><fo:block>text</fo:block>";
    const std::string plain = "<fo:block>only text</fo:block>";
    EPUBEngine::Options named;
    named.documentName = "field-notes";
    // The three cases go down the order of choice: heading, document name, then the fixed word
    // Untitled. The first case sets a document name as well, to show that the heading wins over
    // it.
    struct Case {
        std::string flow;
        EPUBEngine::Options options;
        const char* title;
    } cases[] = {{heading, named, "The Heading"}, {plain, named, "field-notes"}, {plain, {}, "Untitled"}};
    for (const Case& c : cases) {
        testing::ScratchFolder folder;
        Book book = testing::convert(foBook("", pageSequence(c.flow)), folder.path(), c.options);
        // The title has to agree in three places: the package metadata, the docTitle of the NCX
        // and its first navigation point. The last also shows that a book without bookmarks still
        // gets an entry to navigate by.
        EXPECT_EQ(opfText(book, "dc:title"), c.title);
        pugi::xml_document ncx = parse(book.file("OEBPS/epb.ncx"));
        EXPECT_STREQ(ncx.child("ncx").child("docTitle").child("text").text().get(), c.title);
        EXPECT_STREQ(ncx.child("ncx").child("navMap").child("navPoint").child("navLabel").child("text").text().get(),
                     c.title);
        std::string report;
        EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report;
    }
}

TEST(TableOfContentsTest, IsTheBookmarkTitledOrNamedSo)
{
    // An empty destination means that no table of contents was recognised. In the first case the
    // destination has toc as a part of its own before the dots, while toccata merely begins with
    // those letters. The second case is a nested bookmark whose title has outer spaces and a line
    // break, and it must be found all the same.
    struct Case {
        std::string bookmarks;
        const char* destination;
    } cases[] = {
        {bookmark("title") + "<fo:bookmark internal-destination=\"toc...book\"><fo:bookmark-title>Inhalt"
                             "</fo:bookmark-title></fo:bookmark>",
         "toc...book"},
        {"<fo:bookmark internal-destination=\"front\"><fo:bookmark-title>Book</fo:bookmark-title>"
         "<fo:bookmark internal-destination=\"x7\"><fo:bookmark-title> Table of\n contents </fo:bookmark-title>"
         "</fo:bookmark></fo:bookmark>",
         "x7"},
        // "toccata" is a word, not a table of contents.
        {bookmark("toccata") + bookmark("contents-of-the-box"), ""},
    };
    for (const Case& c : cases) {
        // Only the bookmarks matter here, so they are indexed straight from the parsed FO and no
        // book is converted. fo is declared first and therefore outlives the index built on its
        // tree.
        testing::ParsedFo fo(foBook(c.bookmarks, ""));
        BookmarkIndex bookmarks(firstChildNamed(fo.root(), "bookmark-tree"));
        EXPECT_EQ(tableOfContentsDestination(bookmarks.navigation()), c.destination) << c.bookmarks;
    }
}

TEST(TableOfContentsTest, TheGuideNamesItAndTheTextAfterIt)
{
    // Each bookmark points into a page-sequence of its own. Title page, contents and chapter thus
    // become separate content files, and the guide can refer to them by file name.
    std::string fo = foBook(bookmark("title") +
                                "<fo:bookmark internal-destination=\"toc\"><fo:bookmark-title>Contents"
                                "</fo:bookmark-title></fo:bookmark>" +
                                bookmark("ch1"),
                            pageSequence("<fo:block id=\"title\">A Book</fo:block>") +
                                pageSequence("<fo:block id=\"toc\">Contents</fo:block>") +
                                pageSequence("<fo:block id=\"ch1\">Chapter</fo:block>"));
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    pugi::xml_node guide = opf.child("package").child("guide");
    // The text entry must point to what follows the contents, ch1.html, and not to the title page
    // before them. If an entry were missing, the lookup would give an empty href and the
    // comparison would fail without a crash.
    EXPECT_STREQ(guide.find_child_by_attribute("reference", "type", "toc").attribute("href").value(), "toc.html");
    EXPECT_STREQ(guide.find_child_by_attribute("reference", "type", "text").attribute("href").value(), "ch1.html");
}

}  // namespace
}  // namespace EPUB::engine
