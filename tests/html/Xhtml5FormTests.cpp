// What the XHTML5 form (EPUB 3 content) writes where XHTML 1.1 cannot: each case renders in
// both forms, and every XHTML5 case, packed as one EPUB 3, must pass epubcheck.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace HtmlTest;

namespace {

struct FormCase {
    const char* name;
    const char* flow;
    std::vector<const char*> xhtml5;   // all of these in the XHTML5 body, in this order
    std::vector<const char*> xhtml11;  // all of these in the XHTML 1.1 body, in this order
};

const FormCase kCases[] = {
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
};

class Forms : public testing::TestWithParam<FormCase> {};

HTML::HtmlOuptSettings formSettings(HTML::DocumentForm form)
{
    HTML::HtmlOuptSettings settings;
    settings.form = form;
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
    expectInOrder(renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml5)), c.xhtml5);
    const std::string xhtml11 = renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml11));
    expectInOrder(xhtml11, c.xhtml11);
    for (const char* only5 : {"<aside", "epub:", "role=", "<section", "<math"})
        EXPECT_EQ(xhtml11.find(only5), std::string::npos) << only5 << "\n" << bodyOf(xhtml11);
}

INSTANTIATE_TEST_SUITE_P(Renderer, Forms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// epubcheck judges EPUB 3 content: every case above in the XHTML5 form, as one book.
TEST(Xhtml5Validity, EpubcheckAcceptsEveryCase)
{
    const std::filesystem::path epubcheck = "/usr/bin/epubcheck";
    if (!std::filesystem::exists(epubcheck) || std::system("java -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "epubcheck is not installed";
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fo2epub-html-xhtml5-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string files;
    int n = 0;
    for (const FormCase& c : kCases) {
        std::filesystem::path file = dir / ("case" + std::to_string(++n) + ".xhtml");
        std::ofstream(file, std::ios::binary) << renderFlow(c.flow, formSettings(HTML::DocumentForm::Xhtml5));
        files += " \"" + file.string() + "\"";
    }
    std::string epub = (dir / "cases.epub").string();
    std::string wrap = "python3 \"" FO2EPUB_SOURCE_DIR "/tests/html/wrap_epub.py\" --epub3 \"" + epub + "\"" + files;
    ASSERT_EQ(std::system(wrap.c_str()), 0) << wrap;
    std::string log = (dir / "epubcheck.txt").string();
    std::string check = "java -jar " + epubcheck.string() + " \"" + epub + "\" > \"" + log + "\" 2>&1";
    int status = std::system(check.c_str());
    std::ifstream in(log);
    std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("No errors or warnings detected"), std::string::npos) << report;
    std::filesystem::remove_all(dir);
}

}  // namespace
