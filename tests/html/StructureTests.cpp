// FO snippets -> facts about the XHTML: element structure, white space, ids and the document frame.
#include "RenderFixture.h"

#include <xml/Dom.h>

#include <core/SmartPtr.h>

#include <gtest/gtest.h>

using namespace HtmlTest;

namespace {

// Renders small FO inputs to XHTML and checks the resulting text. The table rows share one
// parameterised test, which renders a flow with renderFlow, requires well-formed output and then
// searches the body for one string that has to be there and one that must not. The separate tests
// use renderDocument where the root element, its prefix or its language matters, and
// HtmlOuptSettings where the title, language, frame or links depend on the caller. Each test
// builds its own settings and input, so they can run in any order.
struct StructureCase {
    const char* name;
    const char* flow;      // content of fo:flow
    // Matched as a plain substring, so attribute order, quoting and class numbers count. A bare
    // "<p>" in a row therefore also proves that the paragraph got no class and no id.
    const char* contains;  // the body holds this exactly
    // The empty string has to switch the check off: an empty needle is found at position 0 of any
    // body, so the search would fail every row that bans nothing.
    const char* absent;    // and never this ("" for none)
};

// Class names such as c1 and c2 are part of the expected text, so a change in how styles are
// numbered breaks rows that are about something else. The heading rows work from 12pt: 20.736pt is
// 12 x 1.2 x 1.2 x 1.2, three steps up, and gives h3 when it stands alone. 17.28pt is two steps
// up, yet it becomes h2 right after an h1, because levels may not jump. 14pt lies below two steps
// and stays a paragraph even in bold.
const StructureCase kStructureCases[] = {
    {"InlineOnlyBlockIsParagraph", "<fo:block>Hello</fo:block>", "<p>Hello</p>", "<div"},
    {"BlockWithBlocksIsDiv", "<fo:block><fo:block>a</fo:block></fo:block>", "<div><p>a</p></div>", ""},
    {"EmptyBlockMakesNothing", "<fo:block/><fo:block>x</fo:block>", "<p>x</p>", "<p></p>"},
    {"CollapsesWhiteSpace", "<fo:block>  a \n\t b  </fo:block>", "<p>a b</p>", ""},
    {"SpaceBetweenInlinesKept", "<fo:block>a <fo:inline font-weight=\"bold\">b</fo:inline> c</fo:block>",
     "a <span class=\"c1\">b</span> c", ""},
    {"LinefeedsPreservedAsBreaks", "<fo:block linefeed-treatment=\"preserve\">one\ntwo</fo:block>", "one<br/>two", ""},
    {"VerbatimKeepsSpaces",
     "<fo:block white-space-collapse=\"false\" linefeed-treatment=\"preserve\" white-space-treatment=\"preserve\">a  "
     "b\n c</fo:block>",
     "<span class=\"c2\"><span class=\"c3\">a  b</span>\n<span class=\"c3\"> c</span></span>", "<br/>"},
    {"BlockInsideInlineSplitsParagraph",
     "<fo:block>x <fo:inline font-style=\"italic\">i1<fo:block>mid</fo:block>i2</fo:inline></fo:block>",
     "x <span class=\"c1\">i1</span><p class=\"c1\">mid</p><span class=\"c1\">i2</span>", ""},
    {"TextBesideBlocksStaysInDiv", "<fo:block>lead<fo:block>b</fo:block>tail</fo:block>", "<div>lead<p>b</p>tail</div>",
     ""},
    {"CharacterIsItsCharacter", "<fo:block>a<fo:character character=\"&amp;\"/>b</fo:block>", "a&amp;b", ""},
    {"PageNumbersDropped", "<fo:block>p. <fo:page-number/><fo:page-number-citation ref-id=\"x\"/></fo:block>",
     "<p>p.</p>", ""},
    {"ForeignElementsIgnored", "<fo:block>a<fox:destination internal-destination=\"x\"/>b</fo:block>", "<p>ab</p>",
     "destination"},
    {"MarkersDropped", "<fo:block><fo:marker marker-class-name=\"m\">M</fo:marker>t</fo:block>", "<p>t</p>", "M<"},
    {"MultiSwitchShowsChosenCase",
     "<fo:block><fo:multi-switch><fo:multi-case>one</fo:multi-case><fo:multi-case "
     "starting-state=\"show\">two</fo:multi-case></fo:multi-switch></fo:block>",
     "<p>two</p>", "one"},
    {"DuplicateIdWrittenOnce", "<fo:block id=\"a\">1</fo:block><fo:block id=\"a\">2</fo:block>",
     "<p id=\"a\">1</p><p>2</p>", ""},
    {"IdOfEmptyInlineKept", "<fo:block>t<fo:inline id=\"mark\"/></fo:block>", "t<span id=\"mark\"></span>", ""},
    {"IdOfEmptyBlockKept", "<fo:block id=\"e\"/>", "<p id=\"e\"></p>", ""},
    {"NonNCNameIdDerived", "<fo:block id=\"1 a\">x</fo:block>", "id=\"x1a-", "id=\"1 a\""},
    {"BidiOverrideIsBdo", "<fo:block><fo:bidi-override direction=\"rtl\">abc</fo:bidi-override></fo:block>", "<bdo",
     ""},
    {"LeaderIsSpace", "<fo:block>a<fo:leader/>b</fo:block>", "<p>a b</p>", ""},
    // DocBook's synopses break their lines with empty blocks: the words stay on their lines.
    {"EmptyBlocksBetweenTextBreakTheLine",
     "<fo:block><fo:block>[in <fo:inline font-style=\"italic\">list</fo:inline>]<fo:block/>  do <fo:block/>   "
     "<fo:inline font-style=\"italic\">command</fo:inline>... <fo:block/><fo:block/>   break <fo:block/>  done "
     "</fo:block></fo:block>",
     "<div>[in <span class=\"c1\">list</span>]<br/>do<br/><span "
     "class=\"c1\">command</span>...<br/>break<br/>done</div>",
     "<br/><br/>"},
    // Titles: bold and two steps or more of the 1.2 scale above the body text (12pt here).
    {"LargeBoldTitleIsHeading",
     "<fo:block font-weight=\"bold\"><fo:block font-size=\"20.736pt\">Using echo</fo:block></fo:block>",
     "<div class=\"c1\"><h3 class=\"c2\">Using echo</h3></div>", "<p"},
    {"SizeHeadingsNeverSkipALevel",
     "<fo:block font-weight=\"bold\" font-size=\"29.86pt\">Chapter 1</fo:block><fo:block font-weight=\"bold\" "
     "font-size=\"17.28pt\">A</fo:block>",
     "<h1 class=\"c1\">Chapter 1</h1><h2 class=\"c2\">A</h2>", ""},
    {"BoldAtBodySizeIsNoHeading", "<fo:block font-weight=\"bold\" font-size=\"14pt\">Figure 1. A cover</fo:block>",
     "<p class=\"c1\">Figure", "<h"},
    {"LargePlainTextIsNoHeading", "<fo:block font-size=\"30pt\">Big</fo:block>", "<p class=\"c1\">Big</p>", "<h"},
    {"TitleInACellIsNoHeading",
     "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block font-weight=\"bold\" "
     "font-size=\"30pt\">T</fo:block>"
     "</fo:table-cell></fo:table-row></fo:table-body></fo:table>",
     "<td><p class=\"c1\">T</p></td>", "<h"},
    {"EmptyBlockAtLineStartAddsNoBreak", "<fo:block><fo:block/>a<fo:block/></fo:block>", "<div>a</div>", "<br/>"},
};

// Adds nothing to the gtest base; the type is needed so that TEST_P and the instantiation below
// can name the same suite.
class Structure : public testing::TestWithParam<StructureCase> {};

TEST_P(Structure, Body)
{
    const StructureCase& c = GetParam();
    std::string fo = std::string(c.flow);
    std::string xhtml = renderFlow(fo);
    // An assertion, not an expectation: searching the body of a broken document would only add
    // misleading failures.
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    std::string body = bodyOf(xhtml);
    EXPECT_NE(body.find(c.contains), std::string::npos) << body;
    if (*c.absent) EXPECT_EQ(body.find(c.absent), std::string::npos) << body;
}

INSTANTIATE_TEST_SUITE_P(Renderer, Structure, testing::ValuesIn(kStructureCases),
                         [](const testing::TestParamInfo<StructureCase>& info) {
                             // The row's name becomes part of the test name, so it has to be
                             // unique in the table and made of letters, digits and underscores, as
                             // gtest demands.
                             return std::string(info.param.name);
                         });

// Binds x instead of the usual fo to the XSL-FO namespace and leaves svg and q undeclared, so a
// renderer that compared prefixes instead of namespaces would fail. It also holds a page header,
// two page sequences, and a second sequence with two flows.
const char* kPrefixed =
    "<x:root xmlns:x=\"http://www.w3.org/1999/XSL/Format\"><x:page-sequence master-reference=\"p\">"
    "<x:static-content flow-name=\"h\"><x:block>HEADER</x:block></x:static-content>"
    "<x:flow flow-name=\"b\"><x:block>one</x:block><svg:g/><q:block>unbound</q:block></x:flow>"
    "</x:page-sequence><x:page-sequence master-reference=\"p\"><x:flow flow-name=\"b\"><x:block>two</x:block>"
    "</x:flow><x:flow flow-name=\"c\"><x:block>three</x:block></x:flow></x:page-sequence></x:root>";

TEST(RendererDocument, HeadingsAreResetToTheirClassesOnlyWhereThereAreAny)
{
    // The rule is matched as one string, so the order of its declarations counts. It takes away
    // the browser's own heading margins, sizes and weight, which would otherwise add to what the
    // classes say.
    const char* reset = "h1,h2,h3,h4,h5,h6{margin:0;font-size:1em;font-weight:inherit}";
    // Bold 24pt is twice the 12pt body size and so above the two-step mark of 17.28pt, which makes
    // this block a heading.
    EXPECT_NE(renderFlow("<fo:block font-weight=\"bold\" font-size=\"24pt\">T</fo:block>").find(reset),
              std::string::npos);
    // The start of the selector list is enough to show that a document without headings carries no
    // reset rule.
    EXPECT_EQ(renderFlow("<fo:block>t</fo:block>").find("h1,"), std::string::npos);
}

TEST(RendererDocument, RendersEveryFlowInOrderWhateverThePrefix)
{
    std::string body = bodyOf(renderDocument(kPrefixed));
    // Compared whole, not searched: this also shows that HEADER, the undeclared svg:g and the text
    // "unbound" leave nothing behind, and that both flows of the second page sequence are
    // rendered.
    EXPECT_EQ(body, "<p>one</p><p>two</p><p>three</p>");
}

TEST(RendererDocument, WritesACompleteXhtml11Document)
{
    HTML::HtmlOuptSettings settings;
    // The flow has no title-like block, so the chapter id is what ends up in the title element.
    settings.chapterId = "ch1";
    std::string xhtml = renderFlow("<fo:block>plain</fo:block>", settings);
    // rfind with position 0 can match only at the start, so this is a prefix test. The XML
    // declaration has to be the very first bytes; even a blank before it would make the document
    // malformed.
    EXPECT_EQ(xhtml.rfind(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"", 0),
              0u);
    EXPECT_NE(xhtml.find("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">"), std::string::npos);
    EXPECT_NE(xhtml.find("<title>ch1</title>"), std::string::npos);
    EXPECT_NE(xhtml.find("<style type=\"text/css\">"), std::string::npos);
}

// The title is given as it stands in the markup, already escaped; an empty chapter means that no
// chapter id is set.
struct TitleCase {
    const char* flow;
    const char* chapter;
    const char* title;
};

TEST(RendererDocument, TitleFromFirstHeadingElseChapterElseUntitled)
{
    // The title takes a looser view of headings than the h1 to h6 elements do: 18pt without bold
    // is enough in the first row, and bold without a larger size in the second. The second row
    // also shows that neither the footnote's mark "1" nor its text "n" gets into the title.
    const TitleCase cases[] = {
        {"<fo:block>text</fo:block><fo:block font-size=\"18pt\">The &amp; Heading</fo:block>", "c",
         "The &amp; Heading"},
        {"<fo:block "
         "font-weight=\"bold\"><fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>n</fo:block></"
         "fo:footnote-body></fo:footnote>Bold</fo:block>",
         "", "Bold"},
        {"<fo:block>text</fo:block>", "chap", "chap"},
        {"<fo:block>text</fo:block>", "", "Untitled"},
    };
    for (const TitleCase& c : cases) {
        HTML::HtmlOuptSettings settings;
        settings.chapterId = c.chapter;
        std::string xhtml = renderFlow(c.flow, settings);
        // Both tags are part of the search, so extra text before or after the title fails the
        // case.
        EXPECT_NE(xhtml.find(std::string("<title>") + c.title + "</title>"), std::string::npos) << xhtml;
    }
}

TEST(RendererDocument, LanguageFromSettingsElseDocumentElseEnglish)
{
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xml:lang=\"de\"><fo:page-sequence><fo:flow>"
        "<fo:block>x</fo:block></fo:flow></fo:page-sequence></fo:root>";
    EXPECT_NE(renderDocument(fo).find("xml:lang=\"de\""), std::string::npos);
    HTML::HtmlOuptSettings settings;
    // The document still says de, so finding fr proves that the setting wins over the root
    // element.
    settings.language = "fr";
    EXPECT_NE(renderDocument(fo, settings).find("xml:lang=\"fr\""), std::string::npos);
    // Here the root has the FO property language and no xml:lang, so the property alone has to
    // supply the value.
    std::string lang =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" language=\"es\"><fo:page-sequence><fo:flow>"
        "<fo:block>x</fo:block></fo:flow></fo:page-sequence></fo:root>";
    EXPECT_NE(renderDocument(lang).find("xml:lang=\"es\""), std::string::npos);
    EXPECT_NE(renderFlow("<fo:block>x</fo:block>").find("xml:lang=\"en\""), std::string::npos);
}

TEST(RendererDocument, EmptyFlowStillGivesAValidBody)
{
    std::string body = bodyOf(renderFlow(""));
    // XHTML 1.1 does not allow an empty body, so an empty flow has to leave at least one block
    // element.
    EXPECT_EQ(body, "<div></div>");
}

TEST(RendererDocument, SameInputGivesSameBytes)
{
    const char* flow =
        "<fo:block font-size=\"14pt\" color=\"red\">a<fo:inline font-style=\"italic\">b</fo:inline></fo:block>"
        "<fo:block space-before=\"1em\">c</fo:block>";
    // Both calls run in one process, so a class counter carried over from the first call, or an
    // order that follows memory addresses, would show up as a difference.
    EXPECT_EQ(renderFlow(flow), renderFlow(flow));
}

TEST(RendererDocument, MalformedInputNamesLineAndColumn)
{
    // Written as try and catch because the exception's own fields are checked, which EXPECT_THROW
    // does not give access to. FAIL returns from the test, so the lines after the call count only
    // when nothing was thrown.
    try {
        renderDocument("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">\n  <fo:block>\n</fo:root>");
        FAIL() << "no exception";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_NE(std::string(e.what()).find("3:"), std::string::npos) << e.what();
    }
}

TEST(RendererDocument, RefusesNestingBeyondTheLimit)
{
    std::string fo = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:page-sequence><fo:flow>";
    // Opening and closing tags balance, so depth is the only thing that can be refused: 2000
    // inlines inside root, page-sequence and flow. The refusal comes as a ParseException, the same
    // type as for malformed input.
    for (int i = 0; i < 2000; ++i) fo += "<fo:inline>";
    for (int i = 0; i < 2000; ++i) fo += "</fo:inline>";
    fo += "</fo:flow></fo:page-sequence></fo:root>";
    EXPECT_THROW(renderDocument(fo), Xml::ParseException);
}

TEST(RendererDocument, DeepButAllowedNestingRenders)
{
    std::string flow = "<fo:block>";
    // Even steps open a block and odd steps an inline, so each inline holds a block until the
    // innermost one, which holds the text. With the outer block that is 901 levels, which together
    // with the test above puts the limit between the two depths.
    for (int i = 0; i < 900; ++i)
        flow += i % 2 ? "<fo:inline font-weight=\"bold\">" : "<fo:block start-indent=\"1pt\">";
    flow += "deep";
    // Counts down so that the parity matches the opening order: 899 is odd and closes the
    // innermost inline first. Counting up would cross the tags.
    for (int i = 899; i >= 0; --i) flow += i % 2 ? "</fo:inline>" : "</fo:block>";
    flow += "</fo:block>";
    std::string xhtml = renderFlow(flow);
    EXPECT_TRUE(isWellFormed(xhtml));
    EXPECT_NE(xhtml.find("deep"), std::string::npos);
}

TEST(RendererDocument, FragmentWithoutDocumentFrame)
{
    HTML::HtmlOuptSettings settings;
    // Turning this off leaves out the XML declaration, while the block itself is rendered as
    // usual.
    settings.secondFlag = false;
    std::string out = renderFlow("<fo:block>x</fo:block>", settings);
    EXPECT_EQ(out.find("<?xml"), std::string::npos);
    EXPECT_NE(out.find("<p>x</p>"), std::string::npos);
}

}  // namespace

namespace {

// A chapter as the engine hands it over: the fixed letter-page prologue, the fragment
// (re-opened flow and blocks, prefixes the prologue does not declare) and the epilogue.
std::string wrappedChapter(std::string_view fragment)
{
    // Puts long runs of white space between the layout elements, in places where FO expects no
    // text.
    const std::string tabs(8, '\t');
    // Declares fo, xf, xc and svg but not fox, which the fragment in the test below uses.
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:xf=\"http://www.example.com/xf/1.0\" "
        "xmlns:xc=\"http://www.example.com/2008/xc\" xmlns:svg=\"http://www.w3.org/2000/svg\"> " +
        tabs + " <fo:layout-master-set>" + tabs +
        " <fo:simple-page-master master-name=\"Letter Page\" page-width=\"8.500in\" "
        "page-height=\"11.000in\">" +
        tabs + " <fo:region-body region-name=\"xsl-region-body\" margin=\"0.700in\" />" + tabs +
        " <fo:region-before region-name=\"xsl-region-before\" display-align=\"after\" extent=\"0.700in\"/>" + tabs +
        " </fo:simple-page-master>" + tabs + " </fo:layout-master-set>" + tabs +
        " <fo:page-sequence master-reference=\"Letter Page\">";
    // Inserted as markup without escaping, so the caller has to pass balanced elements, including
    // the fo:flow that the page-sequence needs.
    fo += fragment;
    fo += "</fo:page-sequence>" + std::string(7, '\t') + "    </fo:root>";
    return fo;
}

TEST(WrappedChapter, RendersWithUndeclaredPrefixesAndBookWideLinks)
{
    Core::SmartPtr<HTML::IdLocations> locations(new HTML::IdLocations);
    // The list type is spelled out because a range-for cannot deduce it from nested braces. Two of
    // the ids share c2.html, which gives the test a target in the same file as well as one in
    // another file.
    for (auto [id, file] : std::initializer_list<std::pair<const char*, const char*>>{
             {"c2", "c2.html"}, {"c2-part", "c2.html"}, {"c3", "c3.html"}})
        locations->add(id, file);
    HTML::HtmlOuptSettings settings;
    settings.chapterId = "c2";
    // Compared with the file of each link target: c2-part is in c2.html too, so its link is just
    // "#c2-part", while c3 becomes "c3.html#c3".
    settings.fileName = "c2.html";
    settings.idLocations = locations;
    std::string xhtml = renderDocument(
        wrappedChapter(
            "<fo:flow flow-name=\"xsl-region-body\"><fo:block id=\"c2\" font-size=\"20pt\">Second chapter</fo:block>"
            "<fo:block id=\"c2-part\">See <fo:basic-link internal-destination=\"c3\">three</fo:basic-link>, "
            "<fo:basic-link internal-destination=\"c2-part\">here</fo:basic-link> and "
            "<fo:basic-link internal-destination=\"c9\">nowhere</fo:basic-link>."
            "<fox:destination internal-destination=\"c2\"/><fo:external-graphic src=\"missing.png\" fox:alt-text=\"a "
            "picture\"/>"
            "</fo:block></fo:flow>"),
        settings);
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    // The 20pt block supplies the title, ahead of the chapter id "c2".
    EXPECT_NE(xhtml.find("<title>Second chapter</title>"), std::string::npos);
    std::string body = bodyOf(xhtml);
    EXPECT_NE(body.find("<a href=\"c3.html#c3\">three</a>"), std::string::npos) << body;
    EXPECT_NE(body.find("<a href=\"#c2-part\">here</a>"), std::string::npos) << body;
    // c9 is in no file of the book. The blank right before the word and the full stop right after
    // it show that the text stays and no link element surrounds it.
    EXPECT_NE(body.find(" nowhere."), std::string::npos) << body;
    // There is no image to show for missing.png, so its alternative text has to survive.
    EXPECT_NE(body.find("a picture"), std::string::npos) << body;
    // The word occurs only in the page master's name, so finding it would mean that page layout
    // had leaked into the text.
    EXPECT_EQ(body.find("Letter"), std::string::npos) << body;
}

}  // namespace

namespace {

TEST(RendererDocument, ElementsInAnotherLanguageSaySo)
{
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" language=\"en\" country=\"GB\"><fo:page-sequence>"
        "<fo:flow><fo:block xml:lang=\"de\">Guten Tag</fo:block><fo:block>A <fo:inline "
        "language=\"fr\">bonjour</fo:inline>"
        " and <fo:inline language=\"en\">hello</fo:inline></fo:block></fo:flow></fo:page-sequence></fo:root>";
    std::string xhtml = renderDocument(fo);
    // The root's language and country are joined into one tag, en-GB.
    EXPECT_NE(xhtml.find("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en-GB\">"), std::string::npos)
        << xhtml;
    std::string body = bodyOf(xhtml);
    EXPECT_NE(body.find("<p xml:lang=\"de\">Guten Tag</p>"), std::string::npos) << body;
    EXPECT_NE(body.find("<span xml:lang=\"fr\">bonjour</span>"), std::string::npos) << body;
    // Plain en differs from the inherited en-GB, so this inline is marked as well, although the
    // language itself is the same.
    EXPECT_NE(body.find(" and <span xml:lang=\"en\">hello</span></p>"), std::string::npos) << body;
}

}  // namespace
