// Real books, when the shared corpus is at hand: every element is reachable through the DOM,
// and writing, parsing and writing again gives the same bytes.
#include "XmlTestSupport.h"

#include <support/Corpus.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Each book is parsed, its elements are counted through the DOM, and the tree is written, parsed
// and written once more. census() supplies the counts that are compared with the table's figures,
// both for the first tree and for the reparsed one. The byte comparison sets the two written forms
// against each other, so no expected output has to be stored. A book whose file is missing skips
// its case instead of failing it.
struct Book {
    const char* name;
    std::size_t elements;
    int maxDepth;
};

std::ostream& operator<<(std::ostream& out, const Book& b) { return out << b.name; }

// The figures the corpus lists for each book.
const Book kBooks[] = {
    {"Bash-Beginners-Guide", 21162, 18}, {"Intro-Linux", 30887, 16},       {"abs-guide", 64799, 20}, {"sag", 15119, 15},
    {"LDP-Author-Guide", 11128, 16},     {"Linux-Dictionary", 194148, 11},
};

struct Census {
    std::size_t elements = 0;
    int maxDepth = 0;
};

// Counts through get_children, with an explicit stack.
Census census(Xml::Element* root)
{
    Census c;
    // The root counts as level 1, so <a><b/></a> gives 2 elements and a depth of 2. The root must
    // not be null, since it is dereferenced on the first pass.
    std::vector<std::pair<Xml::Node*, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        ++c.elements;
        c.maxDepth = std::max(c.maxDepth, depth);
        for (Xml::Node* child : node->get_children())
            if (child->is_element()) pending.emplace_back(child, depth + 1);
    }
    return c;
}

class CorpusTest : public testing::TestWithParam<Book> {};

TEST_P(CorpusTest, WalksAndRewritesTheWholeBook)
{
    const Book& book = GetParam();
    std::filesystem::path file = TestSupport::corpusBook(book.name);
    FO2EPUB_SKIP_WITHOUT_CORPUS_FILE(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();

    auto parser = XmlTest::parse(bytes.str());
    Census counted = census(XmlTest::rootOf(parser));
    EXPECT_EQ(counted.elements, book.elements);
    EXPECT_EQ(counted.maxDepth, book.maxDepth);

    std::string once = XmlTest::writtenDocument(*parser->getDocument());
    auto reparsed = XmlTest::parse(once);
    EXPECT_EQ(census(XmlTest::rootOf(reparsed)).elements, book.elements);
    EXPECT_TRUE(XmlTest::writtenDocument(*reparsed->getDocument()) == once);
}

INSTANTIATE_TEST_SUITE_P(Books, CorpusTest, testing::ValuesIn(kBooks),
                         [](const auto& info) { return XmlTest::caseName(info.param.name); });

}  // namespace
