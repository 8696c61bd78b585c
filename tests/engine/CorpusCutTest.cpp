/*
 * Cuts whole books into chapters and compares the words of the fragments with the words read
 * straight from the source. Bookmarks and page-sequences feed the plan, the plan feeds the cutter,
 * and the fragments' words are gathered in the order they come out. The expected words come from a
 * separate pugixml parse, so a fault in the engine's own tree cannot hide itself.
 */
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPlan.h"
#include "engine/FoTree.h"

#include <support/Corpus.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

class CorpusCutTest : public ::testing::TestWithParam<const char*> {};

// Real books: every word of their flows lands in exactly one chapter, in order, and each
// chapter fragment is well-formed XML.
TEST_P(CorpusCutTest, EveryFlowWordLandsInExactlyOneChapter)
{
    std::filesystem::path file = TestSupport::corpusBook(GetParam());
    FO2EPUB_SKIP_WITHOUT_CORPUS_FILE(file);
    std::ifstream in(file, std::ios::binary);
    std::string fo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<std::string> words;
    std::size_t chapters = 0;
    {
        testing::ParsedFo parsed(fo);
        Xml::Element* root = parsed.root();
        BookmarkIndex bookmarks(firstChildNamed(root, "bookmark-tree"));
        std::vector<Xml::Element*> sequences = pageSequencesOf(root);
        ChapterPlan plan = planChapters(sequences, bookmarks);
        for (ChapterFragment& fragment : cutChapters(sequences, plan)) {
            for (std::string& word : testing::fragmentWords(fragment.xml.text())) words.push_back(std::move(word));
            // Words of a front fragment count towards the text, but the fragment has no entry in
            // plan.starts, so it must not raise the chapter count.
            chapters += fragment.front ? 0 : 1;
        }
        EXPECT_EQ(chapters, plan.starts.size());
        EXPECT_GT(chapters, 10u);
    }
    EXPECT_EQ(words, testing::flowWords(fo));
}

// The book names hold hyphens, which gtest does not accept in a test name, hence the name
// function.
INSTANTIATE_TEST_SUITE_P(Books, CorpusCutTest,
                         ::testing::Values("Bash-Beginners-Guide", "Intro-Linux", "abs-guide", "sag",
                                           "LDP-Author-Guide", "Linux-Dictionary"),
                         [](const auto& info) { return TestSupport::corpusCaseName(info.param); });

}  // namespace
}  // namespace EPUB::engine
