/*
 * Checks where links lead and how images come out. The first tests call linkHref directly with a
 * LinkTargets that describes the book's files, the current file and its own ids; the later ones
 * render a small flow and look for the resulting markup and CSS, which also covers nesting, split
 * paragraphs and image widths.
 */
#include "RenderFixture.h"

#include "render/Links.h"

#include <core/SmartPtr.h>

#include <gtest/gtest.h>

using namespace HtmlTest;

namespace {

struct LinkCase {
    const char* internal;
    const char* external;
    const char* href;  // "" = no link
};

TEST(Links, HrefForEveryKindOfDestination)
{
    Core::SmartPtr<HTML::IdLocations> locations(new HTML::IdLocations);
    for (auto [id, file] : std::initializer_list<std::pair<const char*, const char*>>{
             {"here", "ch1.html"}, {"there", "ch2.html"}, {"1 odd", "ch2.html"}})
        locations->add(id, file);
    std::unordered_set<std::string> ids = {"local"};
    // The current file is ch1.html, so "here" needs only a fragment while "there" needs its file
    // name in front. "local" is known only from ids, the current document's own set.
    HTML::LinkTargets targets{locations.get(), "ch1.html", &ids};
    // "1 odd" cannot be an XML id as it stands, with its leading digit and its space, so the
    // fragment is a rewritten form. An external destination may also name a file of the book:
    // ch2.html is kept, but the current file without a fragment gives no link, and neither does
    // other.pdf, which the book does not have.
    const LinkCase cases[] = {
        {"here", "", "#here"},
        {"there", "", "ch2.html#there"},
        {"1 odd", "", "ch2.html#x1odd-"},
        {"local", "", "#local"},
        {"missing", "", ""},
        {"", "url(http://example.com/)", "http://example.com/"},
        {"", "url('https://example.com/a b')", "https://example.com/ab"},
        {"", "url(\"mailto:a@b.c\")", "mailto:a@b.c"},
        {"", "http://bare.example/x?y=1&z=2", "http://bare.example/x?y=1&z=2"},
        {"", "javascript:alert(1)", ""},
        {"", "url(file:///etc/passwd)", ""},
        {"", "localhost:631/help", ""},
        {"", "ch2.html#there", "ch2.html#there"},
        {"", "#local", "#local"},
        {"", "ch2.html", "ch2.html"},
        {"", "ch1.html", ""},
        {"", "other.pdf", ""},
        {"", "", ""},
    };
    for (const LinkCase& c : cases) {
        std::string href = HTML::linkHref(c.internal, c.external, targets);
        // An expected value ending in a hyphen is only a prefix: "1 odd" must begin with
        // ch2.html#x1odd- and whatever follows is left open.
        if (std::string_view(c.href).ends_with("-"))
            EXPECT_EQ(href.rfind(c.href, 0), 0u) << href;
        else
            EXPECT_EQ(href, c.href) << c.internal << c.external;
    }
}

// SGML ids are case-insensitive: a link that misses may match ignoring case, this
// document's ids before the book's.
TEST(Links, CaseFoldedMatchOnlyAfterAMiss)
{
    Core::SmartPtr<HTML::IdLocations> locations(new HTML::IdLocations);
    locations->add("There", "ch2.html");
    locations->add("local", "ch3.html");
    std::unordered_set<std::string> ids = {"Local"};
    // Maps the lower-case form of an id to its real spelling. "LOCAL" matches nothing exactly and
    // finds "Local" here, giving #Local. "local" is an exact id of ch3.html, and that wins over
    // this document's id in another case.
    const std::unordered_map<std::string, std::string> folded = {{"local", "Local"}};
    HTML::LinkTargets exact{locations.get(), "ch1.html", &ids};
    HTML::LinkTargets ignoringCase{locations.get(), "ch1.html", &ids, &folded};
    EXPECT_EQ(HTML::linkHref("THERE", "", exact), "");
    EXPECT_EQ(HTML::linkHref("THERE", "", ignoringCase), "ch2.html#There");
    EXPECT_EQ(HTML::linkHref("LOCAL", "", ignoringCase), "#Local");
    EXPECT_EQ(HTML::linkHref("local", "", ignoringCase), "ch3.html#local");
    EXPECT_EQ(HTML::linkHref("Nowhere", "", ignoringCase), "");
}

TEST(Links, RenderedLinks)
{
    std::string body = bodyOf(renderFlow(
        "<fo:block id=\"t\">T</fo:block><fo:block><fo:basic-link internal-destination=\"t\">in</fo:basic-link> "
        "<fo:basic-link internal-destination=\"gone\">plain</fo:basic-link> "
        "<fo:basic-link external-destination=\"url(http://a.example/)\">out <fo:basic-link "
        "internal-destination=\"t\">inner</fo:basic-link></fo:basic-link>"
        "</fo:block>"));
    // The link to "gone" has no target, so its text stays without an anchor. Anchors cannot nest
    // in HTML, so the inner link becomes text of the outer one, even though its own target exists.
    EXPECT_NE(body.find("<a href=\"#t\">in</a>"), std::string::npos) << body;
    EXPECT_NE(body.find(" plain "), std::string::npos) << body;
    EXPECT_NE(body.find("<a class=\"c1\" href=\"http://a.example/\">out inner</a>"), std::string::npos) << body;
}

// A block inside a link ends the piece of text before it, so the link is closed and opened again
// around a, b and c. The outer block becomes a div because a p cannot hold another p.
TEST(Links, OneLinkPerParagraphPiece)
{
    std::string body =
        bodyOf(renderFlow("<fo:block id=\"t\"><fo:basic-link "
                          "internal-destination=\"t\">a<fo:block>b</fo:block>c</fo:basic-link></fo:block>"));
    EXPECT_EQ(body, "<div id=\"t\"><a href=\"#t\">a</a><p><a href=\"#t\">b</a></p><a href=\"#t\">c</a></div>") << body;
}

// The missing file is replaced by its alt text and its path must not show. The third source is a
// data URI of another type than an image and has no alt text, so nothing of it may appear.
TEST(Images, EmbeddedImagesKeepTheirSourceOthersBecomeAltText)
{
    const char* png = "data:image/png;base64,iVBORw0KGgo=";
    std::string body = bodyOf(renderFlow(std::string("<fo:block><fo:external-graphic src=\"url(") + png +
                                         ")\" fox:alt-text=\"A cat\" content-width=\"255.6pt\"/>"
                                         "<fo:external-graphic src=\"images/missing.png\" fox:alt-text=\"lost\"/>"
                                         "<fo:external-graphic src=\"data:text/html;base64,PGI+\"/></fo:block>"));
    EXPECT_NE(body.find(std::string("src=\"") + png + "\" alt=\"A cat\"/>"), std::string::npos) << body;
    EXPECT_NE(body.find("lost"), std::string::npos) << body;
    EXPECT_EQ(body.find("missing.png"), std::string::npos) << body;
    EXPECT_EQ(body.find("text/html"), std::string::npos) << body;
}

TEST(Images, WidthIsAShareOfItsColumnWhateverItsSize)
{
    // {content, the image's declarations}: shares of the 7.1in body, or of the 3.55in cell
    // (half of a full-width table), so that two images keep print's ratio on every screen.
    const std::string image = "<fo:external-graphic src=\"data:image/png;base64,iVBO\" ";
    // The body is 7.1in, or 511.2pt: 255.6pt is 50%, 7pt is 1.3693% and 0.5in is 7.0423%. 20in
    // would exceed the column and stops at 100%. In the cell, 2in of 3.55in is 56.338%. A height
    // alone tells no width, so no share is written.
    const std::pair<std::string, const char*> cases[] = {
        {image + "content-width=\"255.6pt\"/>", "{width:50%;max-width:100%;height:auto}"},
        {image + "content-width=\"7pt\" width=\"7pt\"/>", "{width:1.3693%;max-width:100%;height:auto}"},
        {image + "width=\"0.5in\"/>", "{width:7.0423%;max-width:100%;height:auto}"},
        {image + "content-width=\"20in\"/>", "{width:100%;max-width:100%;height:auto}"},
        {image + "width=\"40%\"/>", "{width:40%;max-width:100%;height:auto}"},
        {image + "content-height=\"1in\"/>", "{max-width:100%;height:auto}"},
        {"<fo:table width=\"100%\"><fo:table-column column-width=\"proportional-column-width(1)\"/>"
         "<fo:table-column column-width=\"proportional-column-width(1)\"/><fo:table-body><fo:table-row>"
         "<fo:table-cell><fo:block>a</fo:block></fo:table-cell><fo:table-cell><fo:block>" +
             image + "content-width=\"2in\"/></fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
         "{width:56.338%;max-width:100%;height:auto}"},
    };
    for (const auto& [content, css] : cases) {
        std::string xhtml = renderFlow("<fo:block font-size=\"10pt\">" + content + "</fo:block>");
        EXPECT_NE(xhtml.find(css), std::string::npos) << content << "\n" << xhtml;
    }
}

}  // namespace
