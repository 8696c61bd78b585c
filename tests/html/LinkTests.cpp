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
    HTML::LinkTargets targets{locations.get(), "ch1.html", &ids};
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
        if (std::string_view(c.href).ends_with("-"))
            EXPECT_EQ(href.rfind(c.href, 0), 0u) << href;
        else
            EXPECT_EQ(href, c.href) << c.internal << c.external;
    }
}

TEST(Links, RenderedLinks)
{
    std::string body = bodyOf(renderFlow(
        "<fo:block id=\"t\">T</fo:block><fo:block><fo:basic-link internal-destination=\"t\">in</fo:basic-link> "
        "<fo:basic-link internal-destination=\"gone\">plain</fo:basic-link> "
        "<fo:basic-link external-destination=\"url(http://a.example/)\">out <fo:basic-link "
        "internal-destination=\"t\">inner</fo:basic-link></fo:basic-link>"
        "</fo:block>"));
    EXPECT_NE(body.find("<a href=\"#t\">in</a>"), std::string::npos) << body;
    EXPECT_NE(body.find(" plain "), std::string::npos) << body;
    EXPECT_NE(body.find("<a href=\"http://a.example/\">out inner</a>"), std::string::npos) << body;
}

TEST(Links, OneLinkPerParagraphPiece)
{
    std::string body =
        bodyOf(renderFlow("<fo:block id=\"t\"><fo:basic-link "
                          "internal-destination=\"t\">a<fo:block>b</fo:block>c</fo:basic-link></fo:block>"));
    EXPECT_EQ(body, "<div id=\"t\"><a href=\"#t\">a</a><p><a href=\"#t\">b</a></p><a href=\"#t\">c</a></div>") << body;
}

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

TEST(Images, WidthIsAPercentageOfTheBody)
{
    std::string xhtml = renderFlow(
        "<fo:block><fo:external-graphic src=\"data:image/png;base64,iVBO\" content-width=\"255.6pt\"/></fo:block>");
    EXPECT_NE(xhtml.find("{width:50%;max-width:100%}"), std::string::npos) << xhtml;
}

TEST(Images, SmallImagesScaleWithTheirText)
{
    // {attributes, the image's declarations}: icons and callouts in em, pictures in % of the body.
    const std::pair<const char*, const char*> cases[] = {
        {"content-width=\"7pt\" width=\"7pt\"", "{width:0.7em;max-width:100%}"},
        {"width=\"0.5in\"", "{width:3.6em;max-width:100%}"},
        {"content-width=\"2in\"", "{width:28.169%;max-width:100%}"},
        {"width=\"40%\"", "{width:40%;max-width:100%}"},
    };
    for (const auto& [attributes, css] : cases) {
        std::string xhtml = renderFlow(
            std::string("<fo:block font-size=\"10pt\"><fo:external-graphic src=\"data:image/png;base64,iVBO\" ") +
            attributes + "/></fo:block>");
        EXPECT_NE(xhtml.find(css), std::string::npos) << attributes << "\n" << xhtml;
    }
}

}  // namespace
