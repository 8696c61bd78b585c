// The SVG allow-list, both ways a drawing reaches a book: inline in instream-foreign-object
// (the renderer) and as an image file (sanitizeSvg). Each case runs through both.
#include "RenderFixture.h"

#include <html/SvgSanitizer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace HtmlTest;

namespace {

// Feeds the same SVG drawings through the renderer and through sanitizeSvg, and expects the same
// elements to survive and the same things to be reported. Both tests wrap a row's content in kOpen
// and a closing tag, check the output with expectFacts and compare the reports as sorted lists. A
// last test covers what only a file can have, a prolog and a DOCTYPE. An empty list of reports has
// a second meaning for files: there must be no rewritten text at all.
struct SvgCase {
    const char* name;
    const char* content;               // inside <svg xmlns=SVG xmlns:xlink=XLink>
    std::vector<const char*> kept;     // all of these, in this order
    std::vector<const char*> absent;   // none of these
    std::vector<const char*> dropped;  // what the warning names; empty: the drawing is untouched
};

// A removed element takes its content along under one report: the iframe inside foreignObject is
// not named separately. Equal reports are made once, so the two javascript links give one entry,
// and the tab inside the scheme does not change how it is named. Rewritten drawings close empty
// elements with an end tag, hence "<g></g>". The last row leaves its tags open-ended because an
// untouched file keeps its own "/>".
const SvgCase kCases[] = {
    {"Script", "<script>alert(1)</script><circle r=\"1\"/>", {"<circle r=\"1\">"}, {"script", "alert"}, {"<script>"}},
    {"EventHandlers",
     "<rect onclick=\"x()\" width=\"1\"/><g ONMOUSEOVER=\"y()\"/>",
     {"<rect width=\"1\">"},
     {"onclick", "ONMOUSEOVER", "x()"},
     {"event handler ONMOUSEOVER=", "event handler onclick="}},
    // A link that may not stay leaves a group; a use or image without its reference shows nothing.
    {"JavascriptLinkEvenWithATab",
     "<a xlink:href=\"java&#9;script:alert(1)\"><text>t</text></a><a href=\"javascript:x()\"/>",
     {"<g><text>t</text></g>"},
     {"script:", "alert"},
     {"href to 'javascript:'"}},
    {"ForeignObjectWithIframe",
     "<foreignObject><iframe xmlns=\"http://www.w3.org/1999/xhtml\" src=\"http://x.test/\"/></foreignObject><g/>",
     {"<g></g>"},
     {"foreignObject", "iframe", "x.test"},
     {"<foreignObject>"}},
    {"XhtmlScriptInsideTheDrawing",
     "<h:script xmlns:h=\"http://www.w3.org/1999/xhtml\">alert(1)</h:script><g/>",
     {"<g></g>"},
     {"script", "alert"},
     {"XHTML <script>"}},
    {"AnimationThatCouldSetALink",
     "<a href=\"#c\"><set attributeName=\"href\" to=\"javascript:x()\"/></a><circle id=\"c\" r=\"1\"/>",
     {"<a href=\"#c\"></a>"},
     {"<set", "javascript"},
     {"<set>"}},
    {"ReferencesOutsideTheDrawing",
     "<use href=\"http://x.test/a.svg#a\"/><image xlink:href=\"file:///etc/passwd\"/><use xlink:href=\"other.svg#b\"/>"
     "<use href=\"#nowhere\"/><rect fill=\"url(http://x.test/p.svg#g)\" width=\"2\"/>",
     {"<rect width=\"2\">"},
     {"x.test", "file:", "other.svg", "nowhere", "<use", "<image"},
     {"href to 'file:'", "href to 'http:'", "href to a file", "href to a missing id", "url() to 'http:'"}},
    {"StyleWithImportOrRemoteUrl",
     "<style>@import url(a.css); rect{fill:red}</style><rect style=\"fill:url('http://x.test/p')\"/>"
     "<style>circle{fill:url(http://x.test/q)}</style>",
     {"<rect></rect>"},
     {"@import", "x.test", "<style"},
     {"@import in <style>", "url() to 'http:' in <style>", "url() to 'http:'"}},
    {"NamespacedAttributesOfOtherVocabulariesGoSilently",
     "<g xmlns:ink=\"urn:ink\" ink:label=\"layer\" xml:base=\"http://x.test/\"/>",
     {"<g></g>"},
     {"ink:", "x.test"},
     {"xml:base="}},
    {"DrawingReferencesAndPicturesStay",
     "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient></defs>"
     "<style>rect{fill:url(#g)}</style><rect fill=\"url(#g)\" width=\"1\"/><use xlink:href=\"#g\"/>"
     "<image width=\"1\" height=\"1\" xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>",
     {"<linearGradient id=\"g\">", "stop-color=\"red\"", "<style>rect{fill:url(#g)}</style>",
      "<rect fill=\"url(#g)\" width=\"1\"", "<use xlink:href=\"#g\"",
      "xlink:href=\"data:image/png;base64,iVBORw0KGgo=\""},
     {},
     {}},
};

// Left open on purpose: each test appends the content and the closing tag. The xlink prefix is
// bound here so that rows can use it without declaring it.
constexpr const char* kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" height=\"4\">";

// Works on its own copy, so the caller's list keeps its order. Sorting both sides makes the order
// of reports irrelevant, but a report made twice still fails.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The renderer puts "SVG " before each report and sanitizeSvg puts nothing, so one row serves
// both: "<script>" is expected as "SVG <script>" or as it stands.
std::vector<std::string> expectedDropped(const SvgCase& c, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const char* name : c.dropped) names.push_back(prefix + name);
    return sorted(names);
}

void expectFacts(const SvgCase& c, const std::string& out)
{
    std::size_t from = 0;
    for (const char* fact : c.kept) {
        std::size_t at = out.find(fact, from);
        EXPECT_NE(at, std::string::npos) << fact << "\n" << out;
        // The next search starts at this match, not after it, so neighbouring facts may overlap.
        // After a miss the position stays put, and the remaining facts are still checked.
        if (at != std::string::npos) from = at;
    }
    for (const char* fact : c.absent) EXPECT_EQ(out.find(fact), std::string::npos) << fact << "\n" << out;
}

// Both tests below hang on this one suite, so a single instantiation runs each row inline and as a
// file.
class SvgAllowList : public testing::TestWithParam<SvgCase> {};

TEST_P(SvgAllowList, InlineDrawing)
{
    const SvgCase& c = GetParam();
    std::vector<std::string> dropped;
    HTML::HtmlOuptSettings settings;
    // Holds a reference to the local list, which therefore has to outlive the render call.
    settings.droppedContent = [&dropped](const std::string& what) { dropped.push_back(what); };
    std::string xhtml = renderFlow(std::string("<fo:block>a <fo:instream-foreign-object>") + kOpen + c.content +
                                       "</svg></fo:instream-foreign-object></fo:block>",
                                   settings);
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    // Only the body is searched, since the page's own head can hold a style element and would
    // break the row that bans "<style".
    expectFacts(c, bodyOf(xhtml));
    EXPECT_EQ(sorted(dropped), expectedDropped(c, "SVG "));
}

TEST_P(SvgAllowList, ImageFile)
{
    const SvgCase& c = GetParam();
    const std::string file = std::string("<?xml version=\"1.0\"?>\n") + kOpen + c.content + "</svg>";
    HTML::SanitizedSvg svg = HTML::sanitizeSvg(file);
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(sorted(svg.dropped), expectedDropped(c, ""));
    // The rewritten text exists exactly when something was dropped; otherwise the caller is to
    // keep the file as it is.
    EXPECT_EQ(svg.rewritten.has_value(), !c.dropped.empty());
    // Falls back to the input bytes, so the row's facts are checked on whatever would end up in
    // the book.
    const std::string out = svg.rewritten.value_or(file);
    ASSERT_TRUE(isWellFormed(out)) << out;
    expectFacts(c, out);
}

INSTANTIATE_TEST_SUITE_P(Svg, SvgAllowList, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SvgCase>& info) { return std::string(info.param.name); });

// What only a file has: a prolog and a DTD. Plain entities (Illustrator declares its
// namespaces so) keep the file as it is; anything that could load another file goes.
TEST(SvgFile, PrologAndDoctype)
{
    struct FileCase {
        const char* name;
        std::string file;
        bool wellFormed;
        std::vector<std::string> dropped;
        std::vector<const char*> kept;  // in the rewritten file
    };
    // The namespace is given through an entity, so the entity has to be expanded before the root
    // can be recognised as SVG.
    const std::string illustrator = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n\t<!ENTITY ns_svg "
                                    "\"http://www.w3.org/2000/svg\">\n\t<!-- c -->\n]>\n<svg version=\"1.0\" "
                                    "xmlns=\"&ns_svg;\"><circle r=\"1\"/></svg>";
    // Where declarations are dropped, the plain entity ns is still expanded, while the reference
    // to the external x turns into the literal text "&x;". A root without a namespace is accepted
    // and gets one when rewritten. NotSvg is correct XML but still expects wellFormed to be false,
    // so the flag also covers the kind of root.
    const std::vector<FileCase> cases = {
        {"IllustratorEntities", illustrator, true, {}, {}},
        {"Svg11Doctype",
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         true,
         {},
         {}},
        {"ExternalEntity",
         "<!DOCTYPE svg [<!ENTITY ns \"http://www.w3.org/2000/svg\"><!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<svg xmlns=\"&ns;\"><text>&x;</text></svg>",
         true,
         {"<!DOCTYPE> declarations"},
         {"<svg xmlns=\"http://www.w3.org/2000/svg\"", "<text>&amp;x;</text>"}},
        {"OtherDtd",
         "<!DOCTYPE svg SYSTEM \"file:///etc/a.dtd\"><svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         true,
         {"<!DOCTYPE> declarations"},
         {"<svg "}},
        {"StylesheetInstruction",
         "<?xml-stylesheet href=\"http://x.test/a.css\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         true,
         {"<?xml-stylesheet?>"},
         {"<svg "}},
        {"NoNamespaceAtAll", "<svg><script>x</script></svg>", true, {"<script>"}, {"<svg xmlns="}},
        {"NotWellFormed", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>", false, {}, {}},
        {"NotSvg", "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>", false, {}, {}},
    };
    for (const FileCase& c : cases) {
        // The cases share one test, so the name has to be attached to each failure message.
        SCOPED_TRACE(c.name);
        HTML::SanitizedSvg svg = HTML::sanitizeSvg(c.file);
        EXPECT_EQ(svg.wellFormed, c.wellFormed);
        // Compared without sorting, which works because no case expects more than one report.
        EXPECT_EQ(svg.dropped, c.dropped);
        if (!c.wellFormed) continue;
        EXPECT_EQ(svg.rewritten.has_value(), !c.dropped.empty());
        // An untouched file has no rewritten text to look at, which is why those cases list
        // nothing under kept.
        if (!svg.rewritten) continue;
        EXPECT_TRUE(isWellFormed(*svg.rewritten)) << *svg.rewritten;
        EXPECT_EQ(svg.rewritten->find("DOCTYPE"), std::string::npos) << *svg.rewritten;
        // Each search starts from the beginning, so unlike in expectFacts the order of the facts
        // does not matter.
        for (const char* fact : c.kept) EXPECT_NE(svg.rewritten->find(fact), std::string::npos) << *svg.rewritten;
    }
}

}  // namespace
