// Chapters too large for one XHTML file go on in further files, cut between blocks.
#include "BookFixture.h"
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPlan.h"
#include "engine/FoTree.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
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

// Every kind of place a cut may or may not fall, each element named by its id.
const std::string kPlaces =
    foBook(bookmark("a"),
           pageSequence(
               "<fo:block id=\"a\">A</fo:block><fo:block id=\"b\">B</fo:block>"
               "<fo:list-block id=\"l\">"
               "<fo:list-item id=\"i1\"><fo:list-item-label><fo:block>1</fo:block></fo:list-item-label>"
               "<fo:list-item-body><fo:block id=\"x1\">X1</fo:block><fo:block id=\"x2\">X2</fo:block>"
               "</fo:list-item-body></fo:list-item>"
               "<fo:list-item id=\"i2\"><fo:list-item-label><fo:block>2</fo:block></fo:list-item-label>"
               "<fo:list-item-body><fo:block>I2</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"
               "<fo:table id=\"t\"><fo:table-column column-width=\"1in\"/><fo:table-body>"
               "<fo:table-row id=\"r1\"><fo:table-cell><fo:block id=\"c1\">C1</fo:block>"
               "<fo:block id=\"c2\">C2</fo:block></fo:table-cell></fo:table-row>"
               "<fo:table-row id=\"r2\"><fo:table-cell><fo:block>R2</fo:block></fo:table-cell></fo:table-row>"
               "</fo:table-body></fo:table>"
               "<fo:block id=\"f\">F<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body>"
               "<fo:block id=\"fn1\">N1</fo:block><fo:block id=\"fn2\">N2</fo:block></fo:footnote-body></fo:footnote>"
               "</fo:block>"
               "<fo:block id=\"outer\"><fo:block id=\"o1\">O1</fo:block><fo:block id=\"o2\">O2</fo:block></fo:block>"));

// With the smallest target every allowed place is cut: between blocks, list items and table
// rows, never before a first child, never inside a list item, a table row or a footnote.
TEST(ContinuationPlanTest, CutsFallBetweenBlocksItemsAndRowsOnly)
{
    testing::ParsedFo parsed(kPlaces);
    BookmarkIndex bookmarks(firstChildNamed(parsed.root(), "bookmark-tree"));
    std::vector<Xml::Element*> sequences = pageSequencesOf(parsed.root());
    PlanOptions options;
    options.continuationTarget = 1;
    ChapterPlan plan = planChapters(sequences, bookmarks, options);

    std::vector<std::string> starts, files;
    for (const ChapterStart& start : plan.starts) {
        starts.push_back(std::string(start.element->attributeUtf8("id")));
        files.push_back(start.fileName);
        if (start.continuation) EXPECT_EQ(start.index, plan.starts.front().index);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"a", "b", "l", "i2", "t", "r2", "f", "outer", "o2"}));
    EXPECT_EQ(files, (std::vector<std::string>{"a.html", "a-2.html", "a-3.html", "a-4.html", "a-5.html", "a-6.html",
                                               "a-7.html", "a-8.html", "a-9.html"}));
    // An id lives in the part its element begins in.
    for (auto [id, file] : std::map<std::string, std::string>{
             {"x2", "a-3.html"}, {"c2", "a-5.html"}, {"r2", "a-6.html"}, {"fn2", "a-7.html"}, {"o1", "a-8.html"}})
        EXPECT_EQ(plan.fileOfChapter(plan.chapterOfId.at(id)), file) << id;

    // A part re-opens what encloses its first element, without the ids, as a chapter does; a
    // table keeps its columns.
    std::vector<ChapterFragment> fragments = cutChapters(sequences, plan);
    ASSERT_EQ(fragments.size(), 9u);
    const std::string row = fragments[5].xml.text();
    EXPECT_TRUE(fragments[5].continuation);
    EXPECT_NE(row.find("<fo:table><fo:table-column column-width=\"1in\"/><fo:table-body><fo:table-row id=\"r2\">"),
              std::string::npos)
        << row;
}

// Checks what every split book must hold: files under the limit, every word once, every link and navigation point
// landing on an id in the file it names.
void expectSoundParts(const Book& book, const std::string& fo)
{
    std::vector<std::string> files = spine(book);
    std::map<std::string, std::set<std::string>> ids;
    std::vector<std::string> words;
    for (const std::string& file : files) {
        const std::string& xhtml = book.file("OEBPS/" + file);
        EXPECT_LE(xhtml.size(), kMaxContentFileBytes) << file;
        pugi::xml_document document = parse(xhtml);
        for (pugi::xpath_node node : document.select_nodes("//*[@id]"))
            ids[file].insert(node.node().attribute("id").value());
        for (std::string& word : testing::bodyWords(xhtml)) words.push_back(std::move(word));
    }
    // Footnote bodies move to the end of their file, so only the words' count is compared
    // here; the footnote's back link repeats its label.
    std::vector<std::string> expected = testing::flowWords(fo);
    if (fo.find("<fo:footnote>") != std::string::npos) expected.push_back("1");
    std::sort(words.begin(), words.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> lost, added;
    std::set_difference(expected.begin(), expected.end(), words.begin(), words.end(), std::back_inserter(lost));
    std::set_difference(words.begin(), words.end(), expected.begin(), expected.end(), std::back_inserter(added));
    EXPECT_TRUE(lost.empty()) << lost.size() << " words lost, the first: " << lost.front();
    EXPECT_TRUE(added.empty()) << added.size() << " words added, the first: " << added.front();
    auto expectTarget = [&](const std::string& from, const std::string& href) {
        std::size_t hash = href.find('#');
        std::string file = hash == 0 ? from : href.substr(0, hash);
        ASSERT_TRUE(ids.count(file)) << from << " -> " << href;
        if (hash != std::string::npos) EXPECT_TRUE(ids[file].count(href.substr(hash + 1))) << from << " -> " << href;
    };
    for (const std::string& file : files) {
        pugi::xml_document document = parse(book.file("OEBPS/" + file));
        for (pugi::xpath_node link : document.select_nodes("//a[@href]"))
            expectTarget(file, link.node().attribute("href").value());
    }
    pugi::xml_document ncx = parse(book.file("OEBPS/epb.ncx"));
    for (pugi::xpath_node point : ncx.select_nodes("//navPoint/content"))
        expectTarget("", point.node().attribute("src").value());
}

// About 5 MB of one chapter: paragraphs, a long list and a long table, a footnote and
// targets deep inside, linked from the chapters around it.
std::string largeChapterFlow()
{
    std::string flow;
    const std::string words(1100, 'w');
    for (int n = 0; n < 2000; ++n)
        flow += "<fo:block id=\"p" + std::to_string(n) + "\">p" + std::to_string(n) + "start " + words +
                (n == 1990 ? " <fo:inline id=\"deep\">deep</fo:inline>" : "") + " p" + std::to_string(n) +
                "end</fo:block>";
    flow += "<fo:block>A note<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>note text</fo:block>"
            "</fo:footnote-body></fo:footnote> late in the chapter.</fo:block><fo:list-block>";
    for (int n = 0; n < 3000; ++n)
        flow += "<fo:list-item><fo:list-item-label><fo:block>*</fo:block></fo:list-item-label><fo:list-item-body>"
                "<fo:block>i" +
                std::to_string(n) + "start " + words.substr(0, 300) + "</fo:block><fo:block>i" + std::to_string(n) +
                "end</fo:block></fo:list-item-body></fo:list-item>";
    flow += "</fo:list-block><fo:table><fo:table-body>";
    for (int n = 0; n < 3000; ++n)
        flow += "<fo:table-row" + std::string(n == 2500 ? " id=\"row\"" : "") + "><fo:table-cell><fo:block>r" +
                std::to_string(n) + "start " + words.substr(0, 300) + "</fo:block></fo:table-cell><fo:table-cell>" +
                "<fo:block>r" + std::to_string(n) + "end</fo:block></fo:table-cell></fo:table-row>";
    flow += "</fo:table-body></fo:table>";
    return flow;
}

// Each "XNstart" word lies in the same file as its "XNend" (no paragraph, item or row is
// cut), and the units come in their order.
void expectUnitsWholeInOrder(const Book& book)
{
    std::map<std::string, std::string> fileOfStart;
    std::vector<std::string> order;
    for (const std::string& file : spine(book))
        for (const std::string& word : testing::bodyWords(book.file("OEBPS/" + file))) {
            if (word.ends_with("start")) {
                fileOfStart[word.substr(0, word.size() - 5)] = file;
                order.push_back(word.substr(0, word.size() - 5));
            }
            if (word.ends_with("end")) EXPECT_EQ(fileOfStart[word.substr(0, word.size() - 3)], file) << word;
        }
    std::vector<std::string> expected;
    for (const char* kind : {"p", "i", "r"})
        for (int n = 0; n < (*kind == 'p' ? 2000 : 3000); ++n) expected.push_back(kind + std::to_string(n));
    EXPECT_TRUE(order == expected);
}

TEST(ContinuationFilesTest, LargeChapterGoesOnInFilesAfterItWithLinksToTheirParts)
{
    const std::string fo = foBook(
        bookmark("intro") + "<fo:bookmark internal-destination=\"big\"><fo:bookmark-title>Big</fo:bookmark-title>" +
            bookmark("deep") + bookmark("row") + "</fo:bookmark>" + bookmark("after"),
        pageSequence("<fo:block id=\"intro\">See <fo:basic-link internal-destination=\"deep\">late</fo:basic-link>"
                     " and <fo:basic-link internal-destination=\"row\">row</fo:basic-link>.</fo:block>") +
            pageSequence("<fo:block id=\"big\">" + largeChapterFlow() + "</fo:block>") +
            pageSequence("<fo:block id=\"after\"><fo:basic-link internal-destination=\"big\">back</fo:basic-link>"
                         "</fo:block>"));
    ASSERT_GT(fo.size(), 5'000'000u);
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    std::vector<std::string> files = spine(book);
    ASSERT_GT(files.size(), 20u);
    EXPECT_EQ(files.front(), "intro.html");
    EXPECT_EQ(files[1], "big.html");
    for (std::size_t part = 2; part + 1 < files.size(); ++part)
        EXPECT_EQ(files[part], "big-" + std::to_string(part) + ".html");
    EXPECT_EQ(files.back(), "after.html");
    expectSoundParts(book, fo);
    expectUnitsWholeInOrder(book);
    std::string report;
    EXPECT_TRUE(testing::epubcheckAccepts(folder.path() / "book.epub", report)) << report.substr(0, 3000);
}

TEST(ContinuationFilesTest, LargeBookWithoutBookmarksSplitsTheSameWay)
{
    const std::string fo = foBook("", pageSequence(largeChapterFlow()));
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    std::vector<std::string> files = spine(book);
    ASSERT_GT(files.size(), 20u);
    for (std::size_t part = 0; part < files.size(); ++part)
        EXPECT_EQ(files[part], part == 0 ? "root.html" : "root-" + std::to_string(part + 1) + ".html");
    expectSoundParts(book, fo);
    expectUnitsWholeInOrder(book);
}

// Text that XHTML writes longer than the FO ("&amp;", a tab as spaces, a listing line as an
// element of its own) is counted as written.
TEST(ContinuationFilesTest, TextCountsAsItIsWritten)
{
    const std::string listing = "<fo:block white-space-collapse=\"false\" linefeed-treatment=\"preserve\" "
                                "white-space-treatment=\"preserve\">";
    struct Case {
        const char* name;
        std::string open;
        std::string repeated;
    };
    for (const Case& each : {Case{"ampersands", "<fo:block>", "&amp;"}, Case{"tabs", listing, "\t"},
                             Case{"listing lines", listing, "x\n"}}) {
        std::string text;
        for (int n = 0; n < 1000; ++n) text += each.repeated;
        std::string flow;
        for (int n = 0; n < 400; ++n) flow += each.open + "b" + std::to_string(n) + " " + text + "</fo:block>";
        const std::string fo = foBook(bookmark("c"), pageSequence("<fo:block id=\"c\">" + flow + "</fo:block>"));
        testing::ScratchFolder folder;
        Book book = testing::convert(fo, folder.path());
        EXPECT_GT(spine(book).size(), 6u) << each.name;
        expectSoundParts(book, fo);
    }
}

// A part ends before a block that would take it past the target, not after it: blocks of
// 100 KB go two to a file, where three would pass the limit.
TEST(ContinuationFilesTest, BlockThatWouldPassTheTargetBeginsTheNextPart)
{
    std::string flow;
    for (int n = 0; n < 6; ++n)
        flow += "<fo:block>b" + std::to_string(n) + " " + std::string(100'000, 'w') + "</fo:block>";
    const std::string fo = foBook(bookmark("c"), pageSequence("<fo:block id=\"c\">" + flow + "</fo:block>"));
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    EXPECT_EQ(spine(book), (std::vector<std::string>{"c.html", "c-2.html", "c-3.html"}));
    expectSoundParts(book, fo);
    EXPECT_TRUE(book.warnings.empty());
}

// A table cut between rows goes on as the same table: each part repeats its header rows and
// its column widths, without the ids of their first place, and honours a header the table
// omits at a break; in XHTML 1.1 (bare cols) and XHTML5 (cols in a colgroup).
TEST(ContinuationFilesTest, TableCutBetweenRowsRepeatsItsHeaderAndColumns)
{
    for (const auto& [omitHeader, version] : {std::pair{false, 2}, std::pair{true, 2}, std::pair{false, 3}}) {
        std::string rows;
        for (int n = 0; n < 2500; ++n)
            rows += "<fo:table-row><fo:table-cell><fo:block>r" + std::to_string(n) + "</fo:block></fo:table-cell>" +
                    "<fo:table-cell><fo:block>" + std::string(400, 'v') + "</fo:block></fo:table-cell></fo:table-row>";
        const std::string fo =
            foBook(bookmark("c"),
                   pageSequence(std::string("<fo:block id=\"c\"><fo:table table-layout=\"fixed\" width=\"4in\"") +
                                (omitHeader ? " table-omit-header-at-break=\"true\"" : "") +
                                "><fo:table-column column-width=\"1in\"/><fo:table-column column-width=\"3in\"/>"
                                "<fo:table-header id=\"head\"><fo:table-row><fo:table-cell><fo:block id=\"name\">Name"
                                "</fo:block></fo:table-cell><fo:table-cell><fo:block>Value</fo:block></fo:table-cell>"
                                "</fo:table-row></fo:table-header><fo:table-body>" +
                                rows + "</fo:table-body></fo:table></fo:block>"));
        testing::ScratchFolder folder;
        EPUBEngine::Options options;
        options.epubVersion = version;
        Book book = testing::convert(fo, folder.path(), options);
        std::vector<std::string> files = spine(book);
        ASSERT_GT(files.size(), 3u);
        std::string firstColumns;
        std::set<std::string> ids;
        for (const std::string& file : files) {
            pugi::xml_document document = parse(book.file("OEBPS/" + file));
            EXPECT_EQ(document.select_nodes("//table").size(), 1u) << file;
            // Class numbers differ from file to file: the widths are compared by their rules.
            const std::string style = document.select_node("//style").node().child_value();
            std::string columns;
            for (pugi::xpath_node col : document.select_nodes("//table/colgroup/col | //table/col")) {
                const std::string rule = "." + std::string(col.node().attribute("class").value()) + "{";
                const std::size_t at = style.find(rule);
                columns += at == std::string::npos
                               ? "?"
                               : style.substr(at + rule.size(), style.find('}', at) - at - rule.size());
            }
            const std::string header = pugi::xpath_query("string(//table/thead)").evaluate_string(document);
            for (pugi::xpath_node node : document.select_nodes("//*[@id]"))
                EXPECT_TRUE(ids.insert(node.node().attribute("id").value()).second) << file;
            if (file == files.front()) {
                firstColumns = columns;
                EXPECT_NE(header.find("Name"), std::string::npos) << header;
                continue;
            }
            EXPECT_EQ(columns, firstColumns) << file;
            if (omitHeader)
                EXPECT_EQ(document.select_nodes("//thead").size(), 0u) << file;
            else
                EXPECT_NE(header.find("Value"), std::string::npos) << file << ": " << header;
        }
        EXPECT_FALSE(firstColumns.empty());
    }
}

// A paragraph too large for a file on its own stays whole, and the user is told.
TEST(ContinuationFilesTest, ParagraphTooLargeForAFileIsKeptWholeWithAWarning)
{
    const std::string fo = foBook(bookmark("c"), pageSequence("<fo:block id=\"c\"><fo:block>" +
                                                              std::string(400'000, 'w') + "</fo:block></fo:block>"));
    testing::ScratchFolder folder;
    Book book = testing::convert(fo, folder.path());
    EXPECT_EQ(spine(book), std::vector<std::string>{"c.html"});
    ASSERT_EQ(book.warnings.size(), 1u);
    EXPECT_NE(book.warnings[0].find("OEBPS/c.html"), std::string::npos) << book.warnings[0];
}

}  // namespace
}  // namespace EPUB::engine
