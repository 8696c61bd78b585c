// Whole real books through the renderer: well-formed output, nothing of the flow text lost.
#include "RenderFixture.h"

#include <support/Corpus.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace HtmlTest;

namespace {

class Corpus : public ::testing::TestWithParam<const char*> {};

TEST_P(Corpus, BookRendersWellFormed)
{
    const char* book = GetParam();
    std::filesystem::path fo = TestSupport::corpusBook(book);
    // Has to stand before the read: a checkout without the corpus then skips the book instead of
    // failing on a missing file.
    FO2EPUB_SKIP_WITHOUT_CORPUS_FILE(fo);
    std::string source = readFile(fo.string());
    std::string xhtml = renderDocument(source);
    EXPECT_TRUE(isWellFormed(xhtml)) << book;
    EXPECT_EQ(missingFlowCharacters(source, xhtml), 0u) << book << ": flow text lost";
    EXPECT_EQ(xhtml.find("<a href=\"\""), std::string::npos) << book;
    // A floor on the size, since a nearly empty page could still be well formed and hold no empty
    // href.
    EXPECT_GT(xhtml.size(), 100000u) << book;
}

// The same string picks the book's file and, through corpusCaseName, names the test.
INSTANTIATE_TEST_SUITE_P(Books, Corpus, ::testing::Values("LDP-Author-Guide", "sag", "Bash-Beginners-Guide"),
                         [](const auto& info) { return TestSupport::corpusCaseName(info.param); });

}  // namespace
