// What the XHTML5 form (EPUB 3 content) writes where XHTML 1.1 cannot: each case renders in
// both forms, and every XHTML5 case, packed as one EPUB 3, must pass epubcheck.
#include "RenderFixture.h"

#include <html/IdLocations.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace HtmlTest;

namespace {

struct FormCase {
    const char* name;
    const char* flow;
    std::vector<const char*> xhtml5;        // all of these in the XHTML5 body, in this order
    std::vector<const char*> xhtml11;       // all of these in the XHTML 1.1 body, in this order
    std::vector<const char*> absent5 = {};  // none of these in the XHTML5 body
    const char* chapterId = nullptr;        // rendered as a chapter of a bookmarked book, with this id
};

const FormCase kCases[] = {
    // A list of terms is a dl in both forms, the item's id on its term.
    {"TermListIsADefinitionList",
     "<fo:list-block provisional-distance-between-starts=\"3em\"><fo:list-item id=\"t\"><fo:list-item-label "
     "end-indent=\"label-end()\"><fo:block>tea</fo:block></fo:list-item-label><fo:list-item-body "
     "start-indent=\"body-start()\"><fo:block>A drink.</fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
     {"<dl><dt class=\"c1\" id=\"t\"><span class=\"c2\">tea</span></dt><dd><div class=\"c3\"><p>A "
      "drink.</p></div></dd></dl>"},
     {"<dl><dt class=\"c1\" id=\"t\"><span class=\"c2\">tea</span></dt><dd><div class=\"c3\"><p>A "
      "drink.</p></div></dd></dl>"},
     {"<li", "<ul"}},
    {"FootnoteIsAnAsideItsReferenceANoteref",
     "<fo:block>Text<fo:footnote><fo:inline baseline-shift=\"super\">1</fo:inline><fo:footnote-body>"
     "<fo:block>1 The note.</fo:block></fo:footnote-body></fo:footnote> after.</fo:block>",
     {"<a id=\"fnref-1\" epub:type=\"noteref\" role=\"doc-noteref\" href=\"#fn-1\">1</a></span> after.</p>",
      "<aside id=\"fn-1\" epub:type=\"footnote\" role=\"doc-footnote\"><p><a href=\"#fnref-1\">1</a> The "
      "note.</p></aside></div>"},
     {"<a id=\"fnref-1\" href=\"#fn-1\">1</a>", "<div id=\"fn-1\"><p><a href=\"#fnref-1\">1</a> The note.</p></div>"}},
    // The note's own blocks and links stay inside the aside; a second body goes on after it.
    {"NoteKeepsItsBlocksAndLinks",
     "<fo:block id=\"t\">T<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>See "
     "<fo:basic-link internal-destination=\"t\">there</fo:basic-link>.<fo:block>More.</fo:block></fo:block>"
     "</fo:footnote-body><fo:footnote-body><fo:block>b</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<aside id=\"fn-1\" epub:type=\"footnote\" role=\"doc-footnote\"><div><a href=\"#fnref-1\">*</a> See <a "
      "href=\"#t\">there</a>.<p>More.</p></div></aside><div><p>b</p></div>"},
     {"<div id=\"fn-1\"><div><a href=\"#fnref-1\">*</a> See"}},
    // MathML is native whatever its prefix: one default-namespace math, alttext kept.
    {"MathMLPrefixedOrNotIsMath",
     "<fo:block>P <fo:instream-foreign-object><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\" "
     "alttext=\"a+b\" display=\"block\"><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:math>"
     "</fo:instream-foreign-object> and <fo:instream-foreign-object><math "
     "xmlns=\"http://www.w3.org/1998/Math/MathML\"><msup><mi>x</mi><mn>2</mn></msup></math>"
     "</fo:instream-foreign-object>.</fo:block>",
     {"<p>P <math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\" "
      "alttext=\"a+b\"><mi>a</mi><mo>+</mo><mi>b</mi></math> and ",
      "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" alttext=\"x "
      "2\"><msup><mi>x</mi><mn>2</mn></msup></math>.</p>"},
     {"<span title=\"a+b\">a + b</span>", "x<sup>2</sup>"},
     {"m:", "xmlns:m"}},
    // Parts without a math element around them make one formula; mfenced becomes operators.
    {"MathMLPartsAndFences",
     "<fo:block><fo:instream-foreign-object xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>f</m:mi>"
     "<m:mfenced separators=\";\"><m:mi>p</m:mi><m:mi>q</m:mi><m:mi>r</m:mi></m:mfenced>"
     "</fo:instream-foreign-object></fo:block>",
     {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" alttext=\"f ( p ; q ; r "
      ")\"><mi>f</mi><mrow><mo>(</mo><mi>p</mi>"
      "<mo separator=\"true\">;</mo><mi>q</mi><mo separator=\"true\">;</mo><mi>r</mi><mo>)</mo></mrow></math>"},
     {"f(p; q; r)"},
     {"mfenced"}},
    // Only presentation MathML that lays out text: nothing links, fetches, runs or brings
    // another vocabulary; what is left out keeps its text, and its place as an argument.
    {"MathMLKeepsOnlyTheAllowList",
     "<fo:block><fo:instream-foreign-object><math xmlns=\"http://www.w3.org/1998/Math/MathML\" onload=\"x()\">"
     "<mi href=\"javascript:alert(1)\" onclick=\"x()\" id=\"i\" style=\"color:red\" mathvariant=\"bold\">z</mi>"
     "<mfrac><mglyph src=\"http://example.org/g.png\"/><mn>2</mn></mfrac>"
     "<semantics><mi>k</mi><annotation encoding=\"TeX\">\\kappa</annotation><annotation-xml "
     "encoding=\"application/xhtml+xml\"><h:script xmlns:h=\"http://www.w3.org/1999/xhtml\">alert(2)</h:script>"
     "</annotation-xml></semantics><apply><plus/><ci>u</ci></apply>stray<h:b "
     "xmlns:h=\"http://www.w3.org/1999/xhtml\">bold</h:b></math></fo:instream-foreign-object></fo:block>",
     {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" alttext=\"z 2 k u stray\"><mi mathvariant=\"bold\">z</mi>"
      "<mfrac><mrow></mrow><mn>2</mn></mfrac><semantics><mi>k</mi><annotation encoding=\"TeX\">\\kappa</annotation>"
      "</semantics><mrow><mtext>u</mtext></mrow><mtext>stray</mtext></math>"},
     {},
     {"href", "javascript", "onclick", "onload", "id=", "style=", "mglyph", "src=", "script", "annotation-xml", "<b",
      "bold<"}},
    // A chapter's document is its section; another bookmark target in it that holds blocks
    // is a section too, typed with its role when its kind is known; a target that is only
    // its title stays a heading.
    {"BookmarkTargetsAreSections",
     "<fo:block id=\"ch\"><fo:block font-size=\"20pt\">Chapter 1. Sums</fo:block><fo:block id=\"sub\">"
     "<fo:block font-size=\"16pt\">Parts</fo:block><fo:block>Text</fo:block></fo:block></fo:block>"
     "<fo:block id=\"gl\"><fo:block>Glossary</fo:block><fo:block>Term</fo:block></fo:block>"
     "<fo:block id=\"title\">Only a title</fo:block><fo:block id=\"other\"><fo:block>Not a "
     "target</fo:block></fo:block>",
     {"<section epub:type=\"chapter\" role=\"doc-chapter\"><div id=\"ch\"><h1 class=\"c1\">Chapter 1. "
      "Sums</h1><section "
      "id=\"sub\"><h2 class=\"c2\">Parts</h2><p>Text</p></section></div>",
      "<section id=\"gl\" epub:type=\"glossary\" role=\"doc-glossary\"><h1>Glossary</h1><p>Term</p></section>",
      "<h1 id=\"title\">Only a title</h1><div id=\"other\"><p>Not a target</p></div></section>"},
     {"<div id=\"ch\"><h1 class=\"c1\">Chapter 1. Sums</h1><div id=\"sub\"><h2", "<div id=\"gl\">"},
     {},
     "ch"},
    // A chapter that starts at its page-sequence (no element carries its id): the whole
    // document is the section too, its notes after it.
    {"ChapterAtItsPageSequenceIsOneSection",
     "<fo:block font-size=\"20pt\">Preface</fo:block><fo:block>Text<fo:footnote><fo:inline>1</fo:inline>"
     "<fo:footnote-body><fo:block>Note.</fo:block></fo:footnote-body></fo:footnote></fo:block>",
     {"<section epub:type=\"preface\" role=\"doc-preface\"><h1 class=\"c1\">Preface</h1><p>Text<a",
      "</p></section><div class=\"c2\"><aside"},
     {"<h1 class=\"c1\">Preface</h1><p>Text<a"},
     {},
     "preface"},
};

class Forms : public testing::TestWithParam<FormCase> {};

HTML::HtmlOuptSettings formSettings(HTML::DocumentForm form, const char* chapterId = nullptr)
{
    HTML::HtmlOuptSettings settings;
    settings.form = form;
    if (!chapterId) return settings;
    // As the engine tells a chapter of a book with bookmarks where its targets are.
    auto locations = Core::makeObject<HTML::IdLocations>();
    for (const char* id : {"ch", "sub", "gl", "title", "other", "preface"}) locations->add(id, "c.xhtml");
    locations->bookmarkDepth = {{"ch", 1}, {"sub", 2}, {"gl", 1}, {"title", 1}, {"preface", 1}};
    locations->sectionType = {{"ch", "chapter"}, {"gl", "glossary"}, {"preface", "preface"}};
    settings.idLocations = locations;
    settings.chapterId = chapterId;
    settings.fileName = "c.xhtml";
    return settings;
}

void expectInOrder(const std::string& xhtml, const std::vector<const char*>& facts)
{
    ASSERT_TRUE(isWellFormed(xhtml)) << xhtml;
    const std::string body = bodyOf(xhtml);
    std::size_t from = 0;
    for (const char* fact : facts) {
        std::size_t at = body.find(fact, from);
        EXPECT_NE(at, std::string::npos) << fact << "\n" << body;
        if (at != std::string::npos) from = at;
    }
}

TEST_P(Forms, EachFormWritesItsOwnMarkup)
{
    const FormCase& c = GetParam();
    const std::string xhtml5 = renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml5, c.chapterId));
    expectInOrder(xhtml5, c.xhtml5);
    for (const char* absent : c.absent5)
        EXPECT_EQ(bodyOf(xhtml5).find(absent), std::string::npos) << absent << "\n" << bodyOf(xhtml5);
    const std::string xhtml11 = renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml11, c.chapterId));
    expectInOrder(xhtml11, c.xhtml11);
    for (const char* only5 : {"<aside", "epub:", "role=", "<section", "<math"})
        EXPECT_EQ(xhtml11.find(only5), std::string::npos) << only5 << "\n" << bodyOf(xhtml11);
}

INSTANTIATE_TEST_SUITE_P(Renderer, Forms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// What the MathML allow-list left out because it could run or fetch is told, once per kind.
TEST(Xhtml5Math, LeftOutContentIsReported)
{
    std::vector<std::string> dropped;
    HTML::HtmlOuptSettings settings = formSettings(HTML::DocumentForm::Xhtml5);
    settings.droppedContent = [&](const std::string& what) { dropped.push_back(what); };
    const FormCase* hostile = std::find_if(std::begin(kCases), std::end(kCases), [](const FormCase& c) {
        return std::string_view(c.name) == "MathMLKeepsOnlyTheAllowList";
    });
    ASSERT_NE(hostile, std::end(kCases));
    renderFlow(hostile->flow, settings);
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, (std::vector<std::string>{"MathML <mglyph>", "MathML XHTML <b>",
                                                 "MathML href=", "MathML onclick=", "MathML onload="}));
}

// Nesting past any real formula is malformed input: its text stays, flat, and the walk
// needs no stack of the input's depth.
TEST(Xhtml5Math, DeepFormulaKeepsItsText)
{
    std::string flow = "<fo:block><fo:instream-foreign-object><math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
    for (int i = 0; i < 900; ++i) flow += "<mrow>";
    flow += "<mi>deep</mi>";
    for (int i = 0; i < 900; ++i) flow += "</mrow>";
    flow += "</math></fo:instream-foreign-object></fo:block>";
    const std::string xhtml = renderFlow(flow, formSettings(HTML::DocumentForm::Xhtml5));
    ASSERT_TRUE(isWellFormed(xhtml));
    EXPECT_NE(xhtml.find("<mtext>deep</mtext>"), std::string::npos);
    EXPECT_LT(xhtml.size(), 2000u);
}

// epubcheck judges EPUB 3 content: every case above in the XHTML5 form, as one book.
TEST(Xhtml5Validity, EpubcheckAcceptsEveryCase)
{
    std::vector<std::string> documents;
    for (const FormCase& c : kCases)
        documents.push_back(renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml5, c.chapterId)));
    std::optional<std::string> findings = epubcheckFindings(documents, true);
    if (!findings) GTEST_SKIP() << "epubcheck is not installed";
    EXPECT_EQ(*findings, "");
}

}  // namespace
