// Every destination stays reachable and every link has a name: links that held only page
// numbers, images in links, ids on objects the book drops; and foreign objects kept whole.
#include "RenderFixture.h"

#include <gtest/gtest.h>

using namespace HtmlTest;

namespace {

HTML::HtmlOuptSettings chapterSettings()
{
    HTML::HtmlOuptSettings settings;
    settings.fileName = "index.html";
    settings.idLocations = Core::makeObject<HTML::IdLocations>();
    for (const char* id : {"arp", "rarp"}) settings.idLocations->add(id, "ch3.html");
    settings.idLocations->add("dns", "ch4.html");
    settings.idLocations->add("x", "ch9.html");
    settings.idLocations->titleOfFile = {{"ch3.html", "3. Addressing"}, {"ch4.html", "4. Names"}};
    return settings;
}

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
    EXPECT_NE(body.find("<p>Other, <a href=\"ch3.html#arp\">3. Addressing</a> <a href=\"ch9.html#x\">1</a> <a "
                        "class=\"c1\" href=\"http://a.example/\">http://a.example/</a></p>"),
              std::string::npos)
        << body;
}

TEST(LinkNames, AnImageWithoutAltTextNamesItsLinkAfterTheDestination)
{
    std::string body = bodyOf(renderFlow("<fo:block><fo:basic-link internal-destination=\"dns\"><fo:external-graphic "
                                         "src=\"data:image/png;base64,iVBORw0KGgo=\"/></fo:basic-link> <fo:basic-link "
                                         "internal-destination=\"x\"><fo:external-graphic "
                                         "src=\"data:image/png;base64,iVBORw0KGgo=\"/></fo:basic-link></fo:block>",
                                         chapterSettings()));
    EXPECT_NE(body.find("alt=\"4. Names\""), std::string::npos) << body;
    EXPECT_NE(body.find("alt=\"link\""), std::string::npos) << body;
}

TEST(DroppedObjects, LeaveTheirIdsWhereTheyStood)
{
    std::string xhtml = renderFlow(
        "<fo:block>Page <fo:page-number id=\"pn\"/> of <fo:page-number-citation-last id=\"pl\" ref-id=\"pn\"/>, "
        "see <fo:page-number-citation id=\"pc\" ref-id=\"pn\"/>.<fo:marker marker-class-name=\"m\"><fo:inline "
        "id=\"inside\">M</fo:inline></fo:marker></fo:block><fo:block><fo:basic-link internal-destination=\"pc\">to "
        "pc</fo:basic-link> <fo:basic-link internal-destination=\"inside\">in</fo:basic-link></fo:block>");
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    std::string body = bodyOf(xhtml);
    EXPECT_NE(body.find("<p>Page<span id=\"pn\"></span> of<span id=\"pl\"></span> , see<span "
                        "id=\"pc\"></span> .<span id=\"inside\"></span></p>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<a href=\"#pc\">to pc</a> <a href=\"#inside\">in</a>"), std::string::npos) << body;
    EXPECT_EQ(body.find(">M<"), std::string::npos) << body;
}

struct ForeignCase {
    const char* name;
    const char* object;  // the content of fo:instream-foreign-object
    const char* text;    // what the paragraph holds
};

class ForeignObjects : public testing::TestWithParam<ForeignCase> {};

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
        EXPECT_EQ(drawings, 4u) << body;
        EXPECT_NE(body.find("</svg> hold, and <svg"), std::string::npos) << body;
        EXPECT_NE(body.find("</svg> then more."), std::string::npos) << body;
        return;
    }
    std::string expected =
        std::string("<p>Let ") + GetParam().text + " hold, and " + GetParam().text + " then more.</p>";
    EXPECT_NE(body.find(expected), std::string::npos) << body << "\n" << expected;
}

#define MATHML "http://www.w3.org/1998/Math/MathML"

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
