// The kind of section a bookmark target starts, from bookmark trees as DocBook books write them.
#include "engine/SectionTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace EPUB::engine {
namespace {

struct Typed {
    int depth;
    const char* title;
    const char* id;
    const char* type;  // "" for a plain section; null for a later bookmark of a destination
};

const Typed kBook[] = {
    {1, "Introduction to Linux", "Intro-Linux", ""},  // the book's title page: a title that begins with a kind
    {1, "Table of Contents", "toc...Intro-Linux", "toc"},
    {1, "About This Book", "preface", "preface"},  // by the id DocBook authors give it
    {1, "Introduction", "id1", "introduction"},
    {2, "Glossary", "id1-glossary", ""},  // below the top, only chapters of a part are typed
    {1, "Chapter\u00a01.\u00a0What is Linux?", "chap_01", "chapter"},  // as DocBook writes it
    {2, "Chapter 1.2. Not here", "chap_01_2", ""},
    {1, "Part Part 2. Basics", "part2", "part"},
    {2, "Chapter 3. Special Characters", "special-chars", "chapter"},
    {3, "3.1. Quoting", "quoting", ""},
    {1, "1. Sums", "sums", ""},  // numbered, but an article's section as well as a chapter
    {1, "Appendix A. Shell Features", "app3", "appendix"},
    {1, "Appendix IV Tables", "app4", "appendix"},
    {1, "References", "bibliography", "bibliography"},
    {1, "Bibliography", "id3", "bibliography"},
    {1, "Glossary (DRAFT, but not for long hopefully)", "glossary", "glossary"},
    {1, "Index-Draft", "bookindex", "index"},
    {1, "Indexing the web", "indexing", ""},
    {1, "LDP Author Guide", "index", ""},  // DocBook books name the title page "index" too
    {1, "Chapter One", "one", ""},
    {1, "Glossary", "chap_01", nullptr},  // the first bookmark of a destination decides
};

TEST(SectionTypesTest, TitlesAndDocBookIdsTellTheKindOnlyWhenCertain)
{
    NavigationTree tree;
    for (const Typed& t : kBook) tree.push_back({t.depth, t.title, t.id});
    auto types = sectionTypes(tree);
    for (const Typed& t : kBook) {
        if (!t.type) continue;
        auto found = types.find(t.id);
        EXPECT_EQ(found == types.end() ? "" : found->second, t.type) << t.title;
    }
}

}  // namespace
}  // namespace EPUB::engine
