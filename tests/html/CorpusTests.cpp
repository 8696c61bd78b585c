// Whole real books through the renderer: well-formed output, nothing of the flow text lost.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace HtmlTest;

namespace {

const std::filesystem::path kCorpus = "/work/shared/corpus";

// Skips without the corpus folder, while a single absent book is passed over.
TEST(Corpus, EveryBookRendersWellFormed)
{
    if (!std::filesystem::exists(kCorpus)) GTEST_SKIP() << "no corpus here";
    for (const char* book : {"LDP-Author-Guide", "sag", "Bash-Beginners-Guide"}) {
        std::filesystem::path fo = kCorpus / book / (std::string(book) + ".fo");
        if (!std::filesystem::exists(fo)) continue;
        std::string source = readFile(fo.string());
        std::string xhtml = renderDocument(source);
        EXPECT_TRUE(isWellFormed(xhtml)) << book;
        // Counts flow characters of the source that are absent from the output; a single one fails
        // the book.
        EXPECT_EQ(missingFlowCharacters(source, xhtml), 0u) << book << ": flow text lost";
        // A destination that leads nowhere must give no link at all, not an empty one.
        EXPECT_EQ(xhtml.find("<a href=\"\""), std::string::npos) << book;
        // Catches output that is well-formed but has hardly any content.
        EXPECT_GT(xhtml.size(), 100000u) << book;
    }
}

}  // namespace
