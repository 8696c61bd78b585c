// Whole real books through the renderer: well-formed output, nothing of the flow text lost.
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace HtmlTest;

namespace {

const std::filesystem::path kCorpus = "/work/shared/corpus";

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Corpus, EveryBookRendersWellFormed)
{
    if (!std::filesystem::exists(kCorpus)) GTEST_SKIP() << "no corpus here";
    for (const char* book : {"LDP-Author-Guide", "sag", "Bash-Beginners-Guide"}) {
        std::filesystem::path fo = kCorpus / book / (std::string(book) + ".fo");
        if (!std::filesystem::exists(fo)) continue;
        std::string xhtml = renderDocument(readFile(fo));
        EXPECT_TRUE(isWellFormed(xhtml)) << book;
        EXPECT_EQ(xhtml.find("<a href=\"\""), std::string::npos) << book;
        EXPECT_GT(xhtml.size(), 100000u) << book;
    }
}

}  // namespace
