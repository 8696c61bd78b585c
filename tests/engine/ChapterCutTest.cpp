/*
 * Checks how a book is divided into chapters at its bookmarked elements. The helper cut takes FO
 * text through the whole chain: it parses the text, indexes the bookmarks, plans the chapters,
 * cuts the fragments and copies them into values that outlive the parse tree. The tests then look
 * at file names, indices, the id map and the markup of the fragments, while expectNothingLost
 * compares the chapters' words with those of the source flows. A table of small books covers where
 * a chapter may begin, and the last tests cover namespaces and properties taken along from above
 * the flow.
 */
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterNames.h"
#include "engine/ChapterPlan.h"
#include "engine/FoTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::bookmark;
using testing::foBook;
using testing::pageSequence;

struct Cut {
    std::string fileName;
    std::string chapterId;
    int index;
    bool front;
    std::string xml;
};

// plan stays usable for names and ids, but its element pointers are null and its branches empty,
// so a test can't follow it back into the tree.
struct CutBook {
    ChapterPlan plan;
    std::vector<Cut> chapters;
};

// The order is fixed: the plan needs the bookmark index and the list of page-sequences, and the
// cutter needs that same list with the finished plan. The tree goes away with parsed, so the
// fragments must be turned into text before the function returns.
CutBook cut(const std::string& fo)
{
    testing::ParsedFo parsed(fo);
    Xml::Element* root = parsed.root();
    BookmarkIndex bookmarks(firstChildNamed(root, "bookmark-tree"));
    std::vector<Xml::Element*> sequences = pageSequencesOf(root);
    CutBook book;
    book.plan = planChapters(sequences, bookmarks);
    for (ChapterFragment& fragment : cutChapters(sequences, book.plan))
        book.chapters.push_back(
            Cut{fragment.fileName, fragment.chapterId, fragment.index, fragment.front, fragment.xml.text()});
    // The plan's element pointers die with the parse; only the names and ids are kept.
    for (ChapterStart& start : book.plan.starts) start.element = nullptr;
    book.plan.branches.clear();
    return book;
}

std::vector<std::string> fileNames(const CutBook& book)
{
    std::vector<std::string> names;
    for (const Cut& chapter : book.chapters) names.push_back(chapter.fileName);
    return names;
}

// Every word of the flows lands in exactly one chapter, in reading order.
void expectNothingLost(const std::string& fo, const CutBook& book)
{
    // Compares the full word lists in order, so a word that is lost, doubled or moved fails. A
    // chapter border in the wrong place doesn't show here; the checks of file names and of single
    // chapters cover that.
    std::vector<std::string> words;
    for (const Cut& chapter : book.chapters)
        for (std::string& word : testing::fragmentWords(chapter.xml)) words.push_back(std::move(word));
    EXPECT_EQ(words, testing::flowWords(fo));
}

// In pre-order the bookmarks stand at c1 0, s1 1, s2 2, c2 3, missing 4 and c1 again 5. No element
// has the id missing. s1 and s2 lie inside the block of c1, so cutting at them splits an open
// block. The second page-sequence has no target, and the third has text before its target.
const std::string kNestedBook = foBook(
    bookmark("c1", bookmark("s1") + bookmark("s2")) + bookmark("c2") + bookmark("missing") + bookmark("c1"),
    pageSequence("<fo:block>front words</fo:block>"
                 "<fo:block id=\"c1\" font-size=\"12pt\"><fo:block>title one</fo:block><fo:block>para alpha</fo:block>"
                 "<fo:block id=\"s1\"><fo:block>section one</fo:block></fo:block>"
                 "<fo:block>between sections</fo:block>"
                 "<fo:block id=\"s2\">section two</fo:block>"
                 "<fo:block>after sections</fo:block></fo:block>") +
        pageSequence("<fo:block>sequence without target</fo:block>") +
        pageSequence("<fo:block>before c2</fo:block><fo:block id=\"c2\">chapter two</fo:block>"));

// A chapter runs from its target to the next one in reading order, whatever the nesting. So s1
// takes the paragraph after its own block, and s2 takes the rest of the c1 block, the whole second
// page-sequence and the words before c2.
TEST(ChapterCutTest, ContentBetweenAndAfterNestedTargetsContinuesTheChapterBeforeIt)
{
    CutBook book = cut(kNestedBook);
    EXPECT_EQ(fileNames(book), (std::vector<std::string>{frontFileName(), "c1.html", "s1.html", "s2.html", "c2.html"}));
    expectNothingLost(kNestedBook, book);
    EXPECT_EQ(testing::fragmentWords(book.chapters[2].xml),
              (std::vector<std::string>{"section", "one", "between", "sections"}));
    EXPECT_EQ(testing::fragmentWords(book.chapters[3].xml),
              (std::vector<std::string>{"section", "two", "after", "sections", "sequence", "without", "target",
                                        "before", "c2"}));
}

// c1 is bookmarked at 0 and again at 5 and keeps 0. The front file is left out because it belongs
// to no bookmark; missing uses up position 4 without giving a chapter.
TEST(ChapterCutTest, ChaptersTakeTheFirstBookmarkPositionAsIndex)
{
    CutBook book = cut(kNestedBook);
    std::vector<int> indices;
    for (const Cut& chapter : book.chapters)
        if (!chapter.front) indices.push_back(chapter.index);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(book.chapters.front().front);
    EXPECT_EQ(book.chapters[1].chapterId, "c1");
}

// The block of c1 is still open when s2 begins, so s2 has to open it again to be well-formed and
// keep the font size. The id is dropped there, as c1 would otherwise occur in several files and a
// link to it would be ambiguous.
TEST(ChapterCutTest, ReopenedAncestorsKeepTheirAttributesButNotTheirIds)
{
    CutBook book = cut(kNestedBook);
    const std::string& s2 = book.chapters[3].xml;
    EXPECT_TRUE(s2.starts_with("<fo:flow flow-name=\"xsl-region-body\"><fo:block font-size=\"12pt\">"
                               "<fo:block id=\"s2\">section two</fo:block>"))
        << s2;
    EXPECT_TRUE(s2.ends_with("</fo:flow>")) << s2;
    // The page-sequence without a target is re-opened as a second flow of the same chapter.
    EXPECT_NE(s2.find("</fo:flow><fo:flow flow-name=\"xsl-region-body\"><fo:block>sequence"), std::string::npos);
    const std::string& c1 = book.chapters[1].xml;
    EXPECT_TRUE(c1.starts_with("<fo:flow flow-name=\"xsl-region-body\"><fo:block id=\"c1\" font-size=\"12pt\">")) << c1;
    for (const Cut& chapter : book.chapters)
        EXPECT_EQ(chapter.xml.find("running header"), std::string::npos) << "static content in " << chapter.fileName;
}

TEST(ChapterCutTest, IdsMapToTheChapterThatHoldsThem)
{
    CutBook book = cut(kNestedBook);
    auto fileOf = [&](const std::string& id) { return book.plan.fileOfChapter(book.plan.chapterOfId.at(id)); };
    EXPECT_EQ(fileOf("c1"), "c1.html");
    EXPECT_EQ(fileOf("s2"), "s2.html");
    EXPECT_EQ(fileOf("c2"), "c2.html");
    EXPECT_EQ(book.plan.chapterOfId.count("missing"), 0u);
}

struct SplitCase {
    const char* name;
    std::string fo;
    std::vector<std::string> files;
};

class ChapterSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ChapterSplitTest, SplitsOnlyWhereAChapterCanBegin)
{
    const SplitCase& c = GetParam();
    CutBook book = cut(c.fo);
    EXPECT_EQ(fileNames(book), c.files);
    expectNothingLost(c.fo, book);
}

const std::string kFront(frontFileName());

std::string nestedBlocks(int depth, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<fo:block>";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</fo:block>";
    return text;
}

// In these cases a target opens a chapter when it is a page-sequence, or a block or table reached
// through blocks, wrappers or block-containers. A target in an inline, a table cell or a list
// stays in the chapter around it. A repeated id counts at its first element. In the deep case
// deep.html has to open 901 blocks again, the outer one and 900 nested, and gets the words bottom
// and after. A book without a usable target still gives one front file, while blank text before
// the first target gives none.
INSTANTIATE_TEST_SUITE_P(
    Targets, ChapterSplitTest,
    ::testing::Values(
        SplitCase{"InlineTarget",
                  foBook(bookmark("a") + bookmark("in"),
                         pageSequence("<fo:block id=\"a\">one <fo:inline id=\"in\">two</fo:inline> three</fo:block>")),
                  {"a.html"}},
        SplitCase{"TargetsInTablesAndListsStayInPlace",
                  foBook(bookmark("a") + bookmark("cell") + bookmark("item"),
                         pageSequence("<fo:block id=\"a\">start</fo:block><fo:table><fo:table-body><fo:table-row>"
                                      "<fo:table-cell><fo:block id=\"cell\">cell</fo:block></fo:table-cell>"
                                      "</fo:table-row></fo:table-body></fo:table><fo:list-block><fo:list-item "
                                      "id=\"item\"><fo:list-item-label><fo:block>1</fo:block></fo:list-item-label>"
                                      "<fo:list-item-body><fo:block>item</fo:block></fo:list-item-body>"
                                      "</fo:list-item></fo:list-block>")),
                  {"a.html"}},
        SplitCase{"BlockInWrapperSplits",
                  foBook(bookmark("a") + bookmark("b"),
                         pageSequence("<fo:block id=\"a\">one</fo:block><fo:wrapper><fo:block-container>"
                                      "<fo:table id=\"b\"><fo:table-body><fo:table-row><fo:table-cell><fo:block>"
                                      "cell</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"
                                      "</fo:block-container></fo:wrapper>")),
                  {"a.html", "b.html"}},
        SplitCase{"SecondElementWithAnIdIsContent",
                  foBook(bookmark("a") + bookmark("a"),
                         pageSequence("<fo:block id=\"a\">first</fo:block><fo:block id=\"a\">second</fo:block>")),
                  {"a.html"}},
        SplitCase{"PageSequenceTarget",
                  foBook(bookmark("ps") + bookmark("inner"),
                         pageSequence("<fo:block>front</fo:block>") +
                             pageSequence("<fo:block>sequence start</fo:block><fo:block id=\"inner\">inner</fo:block>",
                                          "id=\"ps\"")),
                  {kFront, "ps.html", "inner.html"}},
        SplitCase{"PageSequencesInsideWrappers",
                  foBook(bookmark("a") + bookmark("b"),
                         pageSequence("<fo:block id=\"a\">one</fo:block>") + "<fo:page-sequence-wrapper>" +
                             pageSequence("<fo:block>two</fo:block>") +
                             pageSequence("<fo:block id=\"b\">three</fo:block>") + "</fo:page-sequence-wrapper>"),
                  {"a.html", "b.html"}},
        SplitCase{"MarkersAreLeftOut",
                  foBook(bookmark("a"),
                         pageSequence("<fo:block>front<fo:marker marker-class-name=\"m\">running</fo:marker></fo:block>"
                                      "<fo:block id=\"a\"><fo:block><fo:marker marker-class-name=\"m\"><fo:inline "
                                      "id=\"in-marker\">head</fo:inline></fo:marker>one</fo:block></fo:block>")),
                  {kFront, "a.html"}},
        SplitCase{"DeeplyNestedTarget",
                  foBook(bookmark("deep"),
                         pageSequence("<fo:block>top" + nestedBlocks(900, "<fo:block id=\"deep\">bottom</fo:block>") +
                                      "after</fo:block>")),
                  {kFront, "deep.html"}},
        SplitCase{"NoPageSequence", foBook(bookmark("a"), ""), {kFront}},
        SplitCase{
            "NoTargetAtAll", foBook(bookmark("missing"), pageSequence("<fo:block>all of it</fo:block>")), {kFront}},
        SplitCase{"NoFrontWhenTheBookStartsWithATarget",
                  foBook(bookmark("a"), pageSequence(" <fo:block id=\"a\">one</fo:block> ")),
                  {"a.html"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Ids become file names, and these hold path separators, a device name reserved on Windows and a
// pair that differs in case alone.
TEST(ChapterCutTest, UnsafeIdsGetSafeDistinctFileNames)
{
    CutBook book = cut(foBook(
        bookmark("../../x") + bookmark("/x") + bookmark("a\\b") + bookmark("CON") + bookmark("Case") + bookmark("case"),
        pageSequence("<fo:block id=\"../../x\">one</fo:block><fo:block id=\"/x\">two</fo:block>"
                     "<fo:block id=\"a\\b\">three</fo:block><fo:block id=\"CON\">four</fo:block>"
                     "<fo:block id=\"Case\">five</fo:block><fo:block id=\"case\">six</fo:block>")));
    ASSERT_EQ(book.chapters.size(), 6u);
    std::vector<std::string> folded;
    for (const Cut& chapter : book.chapters) {
        // Takes off the five characters of .html, so the check sees the stem alone.
        EXPECT_TRUE(isPlainFileStem(chapter.fileName.substr(0, chapter.fileName.size() - 5))) << chapter.fileName;
        std::string lower = chapter.fileName;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Case.html and case.html are one file on a file system that ignores case, so the
        // lower-cased names must differ too. Six chapters make 15 comparisons.
        for (const std::string& other : folded) EXPECT_NE(lower, other);
        folded.push_back(lower);
    }
    // The first of the two colliding ids keeps its own name; the later one has to give way.
    EXPECT_EQ(book.chapters[4].fileName, "Case.html");
    // The XHTML ids stay as they were.
    EXPECT_NE(book.chapters[0].xml.find("id=\"../../x\""), std::string::npos);
}

// A fragment leaves root and page-sequence behind, so it needs the declarations made there to be
// parsed by itself. fox is urn:fox on the root and urn:own on the flow: the flow's declaration
// stands and the outer one isn't carried, because the same attribute twice on an element isn't
// well-formed.
TEST(ChapterCutTest, NamespacesDeclaredAboveTheFlowTravelWithEachFragment)
{
    std::string fo = "<x:root xmlns:x=\"http://www.w3.org/1999/XSL/Format\" xmlns:fox=\"urn:fox\">"
                     "<x:bookmark-tree><x:bookmark internal-destination=\"a\"/></x:bookmark-tree>"
                     "<x:page-sequence xmlns:axf=\"urn:axf\"><x:flow flow-name=\"b\" xmlns:fox=\"urn:own\">"
                     "<x:block>front <fox:thing axf:p=\"1\"/></x:block><x:block id=\"a\">one</x:block>"
                     "</x:flow></x:page-sequence></x:root>";
    CutBook book = cut(fo);
    ASSERT_EQ(book.chapters.size(), 2u);
    for (const Cut& chapter : book.chapters) {
        EXPECT_TRUE(chapter.xml.starts_with("<x:flow xmlns:x=\"http://www.w3.org/1999/XSL/Format\" "
                                            "xmlns:axf=\"urn:axf\" flow-name=\"b\" xmlns:fox=\"urn:own\">"))
            << chapter.xml;
    }
}

// font-size is 10pt on the root and 11pt on the page-sequence, so 11pt is carried; serif on the
// root yields to the flow's own sans-serif. text-align, master-reference and initial-page-number
// must not show up.
TEST(ChapterCutTest, InheritedPropertiesOfRootAndPageSequenceTravelWithEachFragment)
{
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" font-size=\"10pt\" text-align=\"justify\" "
        "font-family=\"serif\"><fo:bookmark-tree><fo:bookmark internal-destination=\"a\"/></fo:bookmark-tree>"
        "<fo:page-sequence master-reference=\"m\" initial-page-number=\"1\" "
        "language=\"en\" font-size=\"11pt\"><fo:flow flow-name=\"b\" font-family=\"sans-serif\">"
        "<fo:block>front</fo:block><fo:block id=\"a\">one</fo:block></fo:flow></fo:page-sequence></fo:root>";
    CutBook book = cut(fo);
    ASSERT_EQ(book.chapters.size(), 2u);
    for (const Cut& chapter : book.chapters) {
        // The nearest setting wins, the flow's own above all; page properties and the
        // alignment stay behind.
        EXPECT_TRUE(chapter.xml.starts_with(
            "<fo:flow font-size=\"11pt\" language=\"en\" flow-name=\"b\" font-family=\"sans-serif\">"))
            << chapter.xml;
    }
}

// Carried onto the flow, a farther holder's property would beat a nearer holder's shorthand
// on the same element: the property goes where the shorthand's value sets it, and stays
// where the value leaves it alone.
TEST(ChapterCutTest, NearerShorthandReplacesWhatAFartherPropertySet)
{
    // The first three fields are attributes for the root, the page-sequence and the flow. carried
    // is the text expected between the flow's element name and flow-name, with a leading space
    // unless it is empty.
    struct Case {
        const char* root;
        const char* sequence;
        const char* flow;
        const char* carried;
    };
    // font sets the size, so the root's 10pt is dropped, and normal likewise replaces preserve,
    // but with nowrap preserve is expected beside the shorthand. In the fourth case the shorthand
    // is on the flow itself, so nothing is carried, and in the last xml:lang replaces language.
    for (const Case& each : {
             Case{"font-size=\"10pt\"", "font=\"bold 14pt serif\"", "", " font=\"bold 14pt serif\""},
             Case{"linefeed-treatment=\"preserve\"", "white-space=\"normal\"", "", " white-space=\"normal\""},
             Case{"linefeed-treatment=\"preserve\"", "white-space=\"nowrap\"", "",
                  " linefeed-treatment=\"preserve\" white-space=\"nowrap\""},
             Case{"linefeed-treatment=\"preserve\"", "", "white-space=\"normal\"", ""},
             Case{"language=\"de\"", "xml:lang=\"fr\"", "", " xml:lang=\"fr\""},
         }) {
        const std::string fo = std::string("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" ") + each.root +
                               "><fo:page-sequence master-reference=\"m\" " + each.sequence +
                               "><fo:flow flow-name=\"b\" " + each.flow + "><fo:block>text</fo:block></fo:flow>" +
                               "</fo:page-sequence></fo:root>";
        CutBook book = cut(fo);
        ASSERT_EQ(book.chapters.size(), 1u) << fo;
        const std::string& xml = book.chapters[0].xml;
        // The expected text runs on to flow-name, so a further attribute carried in front of it
        // breaks the match.
        const std::string expected = std::string("<fo:flow") + each.carried + " flow-name=\"b\"";
        EXPECT_TRUE(xml.starts_with(expected)) << xml << "\nexpected " << expected;
    }
}

}  // namespace
}  // namespace EPUB::engine
