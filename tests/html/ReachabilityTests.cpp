// Every destination stays reachable and every link has a name: links that held only page
// numbers (and what the renderer tells of those it could not name), images in links, ids on
// objects the book drops; and foreign objects kept whole.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

using namespace HtmlTest;

namespace {

// Renders small flows through the fixture and compares the XHTML body, or the counts returned
// beside it, with what is expected of links, dropped objects and foreign objects. The link tests
// and the page reference cases share the settings built here, which place ids in chapter files and
// title two of those files; ch9.html holds an id but has no title, which gives the tests their
// unnamed destination. Two suites draw their flows from tables of cases, each rendered by one
// parameterized test. The dropped and foreign object tests use default settings instead, so their
// links stay within the one document.
HTML::HtmlOuptSettings chapterSettings()
{
    HTML::HtmlOuptSettings settings;
    // None of the ids below lies in this file, so the links expected in the tests carry a file
    // name in front of the fragment.
    settings.fileName = "index.html";
    settings.idLocations = Core::makeObject<HTML::IdLocations>();
    // Two ids in one file, so that two links can compete for the same title and the second has to
    // be told apart.
    for (const char* id : {"arp", "rarp"}) settings.idLocations->add(id, "ch3.html");
    settings.idLocations->add("dns", "ch4.html");
    settings.idLocations->add("x", "ch9.html");
    // Titles are keyed by file and not by id: arp and rarp both lead to "3. Addressing", while x
    // finds nothing because ch9.html is not listed.
    settings.idLocations->titleOfFile = {{"ch3.html", "3. Addressing"}, {"ch4.html", "4. Names"}};
    return settings;
}

// Each expectation spans a whole paragraph including its opening and closing tags, so leftovers
// such as the leader in the dns link, or a changed separator, fail the match as surely as a wrong
// name does.
TEST(LinkNames, ALinkOfPageNumbersOnlyShowsItsSectionsTitle)
{
    // As DocBook's index writes it: page numbers, to be laid out by a formatter.
    std::string body = bodyOf(renderFlow(
        "<fo:block>ARP reply, <fo:basic-link internal-destination=\"arp\"><fo:page-number-citation ref-id=\"arp\"/>"
        "</fo:basic-link>, <fo:basic-link internal-destination=\"rarp\"><fo:page-number-citation ref-id=\"rarp\"/>"
        "</fo:basic-link>, <fo:basic-link internal-destination=\"dns\"><fo:leader/><fo:page-number-citation "
        "ref-id=\"dns\"/></fo:basic-link></fo:block>"
        "<fo:block>Other, <fo:basic-link internal-destination=\"arp\"><fo:page-number-citation ref-id=\"arp\"/>"
        "</fo:basic-link> <fo:basic-link internal-destination=\"x\"><fo:page-number-citation ref-id=\"x\"/>"
        "</fo:basic-link> <fo:basic-link external-destination=\"url(http://a.example/)\"/></fo:block>",
        chapterSettings()));
    // Two places in the same section are told apart; no section known: a number.
    EXPECT_NE(body.find("<p>ARP reply, <a href=\"ch3.html#arp\">3. Addressing</a>, <a href=\"ch3.html#rarp\">3. "
                        "Addressing (2)</a>, <a href=\"ch4.html#dns\">4. Names</a></p>"),
              std::string::npos)
        << body;
    // In a second paragraph arp gets the bare title again, not a further number. The external link
    // is empty and has to show its own address. The class name c1 is matched literally, so a
    // change in how classes are numbered fails here too.
    EXPECT_NE(body.find("<p>Other, <a href=\"ch3.html#arp\">3. Addressing</a> <a href=\"ch9.html#x\">1</a> <a "
                        "class=\"c1\" href=\"http://a.example/\">http://a.example/</a></p>"),
              std::string::npos)
        << body;
}

// The picture is all the link contains, so its alternative text is the only name the link can get.
TEST(LinkNames, AnImageWithoutAltTextNamesItsLinkAfterTheDestination)
{
    std::string body = bodyOf(renderFlow("<fo:block><fo:basic-link internal-destination=\"dns\"><fo:external-graphic "
                                         "src=\"data:image/png;base64,iVBORw0KGgo=\"/></fo:basic-link> <fo:basic-link "
                                         "internal-destination=\"x\"><fo:external-graphic "
                                         "src=\"data:image/png;base64,iVBORw0KGgo=\"/></fo:basic-link></fo:block>",
                                         chapterSettings()));
    // The id dns lies in ch4.html, whose title becomes the alternative text.
    EXPECT_NE(body.find("alt=\"4. Names\""), std::string::npos) << body;
    // For x no title is known, and the fallback is the word "link", unlike a link of page numbers,
    // which falls back to a number.
    EXPECT_NE(body.find("alt=\"link\""), std::string::npos) << body;
}

// What the book loses of the print page numbers, which its accessibility claim weighs: a
// number cited outside any link, and a link that showed only one and found no title.
struct PageReferenceCase {
    // Also returned by the suite's name generator, where GoogleTest accepts only letters and
    // digits and wants each name once per suite.
    const char* name;
    // Owns its text, because the table builds most flows at run time from the helpers below.
    std::string flow;
    // Filled by position: the two numbers closing a case are first the citations outside links,
    // then the links left without a name.
    int unlinked, unnamedLinks;
};

// Named by its label in test names and failures.
void PrintTo(const PageReferenceCase& c, std::ostream* os) { *os << c.name; }

// Holds no state; it ties the case type to the test body and to the table, which both have to name
// this class.
class PageReferences : public testing::TestWithParam<PageReferenceCase> {};

// Looks at the counts alone, as the fixture drops the XHTML here. Both are compared in every case,
// so a citation booked under the wrong count fails twice.
TEST_P(PageReferences, CountWhatTheBookCannotShow)
{
    const PageReferenceCase& c = GetParam();
    const HTML::RenderedFacts facts = renderedFactsOfFlow(c.flow, chapterSettings());
    EXPECT_EQ(facts.unlinkedPageCitations, c.unlinked);
    EXPECT_EQ(facts.unnamedPageLinks, c.unnamedLinks);
}

// Cites x whatever link surrounds it. In LinkToATitledSection the name must therefore come from
// the link's destination, dns, as the cited id has no title.
const std::string kCite = "<fo:page-number-citation ref-id=\"x\"/>";

// A link into ch4.html, titled "4. Names", or ch9.html, without a title; "nowhere" is no id.
std::string link(std::string_view destination, std::string_view content)
{
    // The views are copied into strings because the string concatenation used here does not take
    // views. Nothing is escaped: the content goes in as markup, so it can be a citation or a
    // picture.
    return "<fo:basic-link internal-destination=\"" + std::string(destination) + "\">" + std::string(content) +
           "</fo:basic-link>";
}

// The argument lands in the footnote's body alone. The marker and the text before it cite no page,
// so whatever is counted comes from the note.
std::string note(std::string_view body)
{
    return "<fo:block>text<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>" + std::string(body) +
           "</fo:block></fo:footnote-body></fo:footnote></fo:block>";
}

// PageNumberRepeatingTheEntry shows how destinations decide: in its first block both links go to
// x, so the page number repeats the entry and adds nothing; in its second the entry goes to dns
// but the number to x, which makes one unnamed link and the expected 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Renderer, PageReferences,
    testing::Values(
        PageReferenceCase{"CitedInText", "<fo:block>see page " + kCite + "</fo:block>", 1, 0},
        PageReferenceCase{"LastPageCitedInText",
                          "<fo:block>to page <fo:page-number-citation-last ref-id=\"x\"/></fo:block>", 1, 0},
        PageReferenceCase{"CitedInARunningHead",
                          "<fo:block><fo:marker marker-class-name=\"h\"><fo:inline>" + kCite +
                              "</fo:inline></fo:marker>text</fo:block>",
                          0, 0},
        // A note is written apart from its marker, which is a link of its own.
        PageReferenceCase{"CitedInANote", note("see page " + kCite), 1, 0},
        PageReferenceCase{"LinkInANote", note("see " + link("x", kCite)), 0, 1},
        PageReferenceCase{"LinkToATitledSection", "<fo:block>see " + link("dns", kCite) + "</fo:block>", 0, 0},
        PageReferenceCase{"LinkToAnUntitledSection", "<fo:block>see " + link("x", kCite) + "</fo:block>", 0, 1},
        PageReferenceCase{"LinkWithTextOfItsOwn",
                          "<fo:block>" + link("x", "<fo:inline>page </fo:inline>" + kCite) + "</fo:block>", 0, 0},
        PageReferenceCase{"LinkWithAPicture",
                          "<fo:block>" +
                              link("x", "<fo:external-graphic src=\"data:image/png;base64,iVBORw0KGgo=\"/>" + kCite) +
                              "</fo:block>",
                          0, 0},
        // A table of contents line: the entry's own link, then its page number, left out.
        PageReferenceCase{"PageNumberRepeatingTheEntry",
                          "<fo:block>" + link("x", "Two") + "<fo:leader/>" + link("x", kCite) +
                              "</fo:block><fo:block>" + link("dns", "One") + link("x", kCite) + "</fo:block>",
                          0, 1},
        PageReferenceCase{"ExternalLink",
                          "<fo:block><fo:basic-link external-destination=\"url(https://example.org/)\">" + kCite +
                              "</fo:basic-link></fo:block>",
                          0, 0},
        // No link is written: what it held is plain text, its page number gone.
        PageReferenceCase{"LinkToNoIdOfTheBook", "<fo:block>see " + link("nowhere", kCite) + "</fo:block>", 1, 0}),
    [](const testing::TestParamInfo<PageReferenceCase>& info) { return std::string(info.param.name); });

// Page numbers and markers are not written, yet links may point at their ids, so an empty span has
// to stand in for each.
TEST(DroppedObjects, LeaveTheirIdsWhereTheyStood)
{
    std::string xhtml = renderFlow(
        "<fo:block>Page <fo:page-number id=\"pn\"/> of <fo:page-number-citation-last id=\"pl\" ref-id=\"pn\"/>, "
        "see <fo:page-number-citation id=\"pc\" ref-id=\"pn\"/>.<fo:marker marker-class-name=\"m\"><fo:inline "
        "id=\"inside\">M</fo:inline></fo:marker></fo:block><fo:block><fo:basic-link internal-destination=\"pc\">to "
        "pc</fo:basic-link> <fo:basic-link internal-destination=\"inside\">in</fo:basic-link></fo:block>");
    // Stops the test at once, since searching text that does not parse would only add misleading
    // failures.
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    std::string body = bodyOf(xhtml);
    // Spacing is part of the match: the blank before a dropped object ends up behind its span, so
    // "Page ", the number and " of " leave a single blank after the span.
    EXPECT_NE(body.find("<p>Page<span id=\"pn\"></span> of<span id=\"pl\"></span> , see<span "
                        "id=\"pc\"></span> .<span id=\"inside\"></span></p>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<a href=\"#pc\">to pc</a> <a href=\"#inside\">in</a>"), std::string::npos) << body;
    // The marker's id is kept but its text must not be: M belongs to a running head and not to the
    // paragraph.
    EXPECT_EQ(body.find(">M<"), std::string::npos) << body;
}

struct ForeignCase {
    const char* name;
    const char* object;  // the content of fo:instream-foreign-object
    // An empty text makes the test count drawings; any other is the exact markup expected in place
    // of the object.
    const char* text;    // what the paragraph holds
};

class ForeignObjects : public testing::TestWithParam<ForeignCase> {};

// Puts the same object into one paragraph twice, first with blanks on both sides, then directly
// against the word "then", to check the spacing after it as well.
TEST_P(ForeignObjects, AreKeptWholeAndReadable)
{
    std::string xhtml = renderFlow(std::string("<fo:block>Let <fo:instream-foreign-object>") + GetParam().object +
                                   "</fo:instream-foreign-object> hold, and <fo:instream-foreign-object>" +
                                   GetParam().object + "</fo:instream-foreign-object>then more.</fo:block>");
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    std::string body = bodyOf(xhtml);
    if (!*GetParam().text) {  // drawings: each one, inline
        std::size_t drawings = 0;
        for (std::size_t at = body.find("<svg "); at != std::string::npos; at = body.find("<svg ", at + 1)) ++drawings;
        // Two drawings in each object, and the object stands twice: 2 x 2 = 4.
        EXPECT_EQ(drawings, 4u) << body;
        EXPECT_NE(body.find("</svg> hold, and <svg"), std::string::npos) << body;
        EXPECT_NE(body.find("</svg> then more."), std::string::npos) << body;
        return;
    }
    // The blank before "then more" is absent from the source and has to be supplied. SiblingParts,
    // for one, should read "Let x = 42 hold, and x = 42 then more."
    std::string expected =
        std::string("<p>Let ") + GetParam().text + " hold, and " + GetParam().text + " then more.</p>";
    EXPECT_NE(body.find(expected), std::string::npos) << body << "\n" << expected;
}

// A macro and not a constant, because it is joined to the literals around it at compile time,
// which lets the cases keep plain pointers.
#define MATHML "http://www.w3.org/1998/Math/MathML"

// The formulas differ in form: bare siblings without a math element, prefixed names, and a default
// namespace with alttext, which becomes the title of a span. A denominator of several parts is
// bracketed, as in a/(b + c), while a lone numerator stays bare.
INSTANTIATE_TEST_SUITE_P(
    Renderer, ForeignObjects,
    testing::Values(
        ForeignCase{"SiblingParts",
                    "<mi xmlns=\"" MATHML "\">x</mi><mo xmlns=\"" MATHML "\">=</mo><mn xmlns=\"" MATHML "\">42</mn>",
                    "x = 42"},
        ForeignCase{"Prefixed",
                    "<mml:math xmlns:mml=\"" MATHML "\"><mml:msup><mml:mi>&#946;</mml:mi><mml:mn>2</mml:mn></mml:msup>"
                    "<mml:mo>=</mml:mo><mml:mn>1</mml:mn><mml:mo>-</mml:mo><mml:mfrac><mml:mn>1</mml:mn>"
                    "<mml:msup><mml:mi>&#947;</mml:mi><mml:mn>2</mml:mn></mml:msup></mml:mfrac></mml:math>",
                    "β<sup>2</sup> = 1 - 1/(γ<sup>2</sup>)"},
        ForeignCase{"UnprefixedWithAlttext",
                    "<math xmlns=\"" MATHML "\" alttext=\"a over b plus c\"><mfrac><mi>a</mi><mrow><mi>b</mi><mo>+</mo>"
                    "<mi>c</mi></mrow></mfrac><msub><mi>x</mi><mi>i</mi></msub><msqrt><mn>2</mn></msqrt></math>",
                    "<span title=\"a over b plus c\">a/(b + c)x<sub>i</sub>√(2)</span>"},
        ForeignCase{"TwoDrawings",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"><rect width=\"1\"/></svg>"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"><circle r=\"1\"/></svg>",
                    ""}),
    [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

}  // namespace
