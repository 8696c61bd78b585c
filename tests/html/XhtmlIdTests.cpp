#include <html/HTMLEngine.h>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(XhtmlId, NCNamesStayAsTheyAre)
{
    for (const char* id : {"a", "chap-1", "_x", "a.b", "A_1-2.3", "\xC3\xA9t\xC3\xA9"})
        EXPECT_EQ(HTML::xhtmlId(id), id);
}

TEST(XhtmlId, OthersBecomeDistinctStableNCNames)
{
    std::set<std::string> seen;
    for (const char* id : {"1abc", "a:b", "a b", "", "-x", "a\xFF", "a&b", "a:b "}) {
        std::string x = HTML::xhtmlId(id);
        EXPECT_EQ(x, HTML::xhtmlId(id)) << "deterministic";
        EXPECT_TRUE(x[0] == 'x') << x;
        for (char c : x) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') << x;
        EXPECT_TRUE(seen.insert(x).second) << "collision for " << id;
    }
}

}  // namespace
