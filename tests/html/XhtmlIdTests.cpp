#include <html/HTMLEngine.h>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(XhtmlId, NCNamesStayAsTheyAre)
{
    for (const char* id : {"a", "chap-1", "_x", "a.b", "A_1-2.3", "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"})
        EXPECT_EQ(HTML::xhtmlId(id), id);
}

TEST(XhtmlId, OthersBecomeDistinctStableNCNames)
{
    std::set<std::string> seen;
    // The last four are names in XML's fifth edition but not its fourth, which epubcheck
    // holds ids to: U+1F600, U+10348, U+FEFF and U+D7FF.
    for (const char* id : {"1abc", "a:b", "a b", "", "-x", "a\xFF", "a&b", "a:b ", "\xF0\x9F\x98\x80",
                           "a\xF0\x90\x8D\x88", "a\xEF\xBB\xBF", "\xED\x9F\xBF"}) {
        std::string x = HTML::xhtmlId(id);
        EXPECT_EQ(x, HTML::xhtmlId(id)) << "deterministic";
        EXPECT_TRUE(x[0] == 'x') << x;
        for (char c : x) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') << x;
        EXPECT_TRUE(seen.insert(x).second) << "collision for " << id;
    }
}

}  // namespace
