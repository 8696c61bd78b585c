/*
 * Checks how a document id becomes a chapter's file name. A table pins which ids isPlainFileStem()
 * accepts, and the ChapterNamer tests then check that such an id keeps its name while an unfit one
 * gets a derived name starting with "chapter-". A namer remembers the names it has given, so its
 * answers depend on the order of the calls, and each of these tests makes its own.
 */
#include "engine/ChapterNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

struct StemCase {
    const char* id;
    bool plain;
};

class PlainStemTest : public testing::TestWithParam<StemCase> {};

TEST_P(PlainStemTest, DecidesWhetherAnIdCanNameAFile)
{
    EXPECT_EQ(isPlainFileStem(GetParam().id), GetParam().plain) << GetParam().id;
}

// The last seven cases are about Windows device names: they are refused in either case and also
// before an extension ("Nul.txt"), but not as the mere beginning of a longer stem, so "COM10" and
// "console" pass.
INSTANTIATE_TEST_SUITE_P(Ids, PlainStemTest,
                         testing::Values(StemCase{"ch1", true}, StemCase{"intro_01", true},
                                         StemCase{"toc...Bash-Beginners-Guide", true}, StemCase{"a.b-c_d", true},
                                         StemCase{"", false}, StemCase{".hidden", false}, StemCase{"../../x", false},
                                         StemCase{"/x", false}, StemCase{"a\\b", false}, StemCase{"a b", false},
                                         StemCase{"a:b", false}, StemCase{"caf\xC3\xA9", false}, StemCase{"CON", false},
                                         StemCase{"con", false}, StemCase{"Nul.txt", false}, StemCase{"COM1", false},
                                         StemCase{"lpt9", false}, StemCase{"COM10", true}, StemCase{"console", true}));

TEST(ChapterNamerTest, PlainIdsKeepTheirNameAndOthersGetSafeDistinctOnes)
{
    ChapterNamer namer;
    EXPECT_EQ(namer.nameFor("ch1"), "ch1.html");
    // "Ch1" would be plain by itself. It gets a derived name here because "ch1" was given above
    // and the two differ only in case.
    std::vector<std::string> derived = {namer.nameFor("../../x"), namer.nameFor("/x"), namer.nameFor("a\\b"),
                                        namer.nameFor("CON"), namer.nameFor("Ch1")};
    for (std::size_t i = 0; i < derived.size(); ++i) {
        const std::string& name = derived[i];
        EXPECT_TRUE(name.starts_with("chapter-")) << name;
        EXPECT_TRUE(name.ends_with(".html")) << name;
        EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << name;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(name, derived[j]);
    }
}

TEST(ChapterNamerTest, NamesDifferingOnlyInCaseAreNeverBothGiven)
{
    ChapterNamer namer;
    std::string first = namer.nameFor("Intro");
    std::string second = namer.nameFor("intro");
    std::string third = namer.nameFor("INTRO");
    EXPECT_EQ(first, "Intro.html");
    auto folded = [](std::string s) {
        // The cast to unsigned char is needed because std::tolower() is undefined for negative
        // values, which a plain char may hold.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    EXPECT_NE(folded(first), folded(second));
    EXPECT_NE(folded(first), folded(third));
    EXPECT_NE(folded(second), folded(third));
}

TEST(ChapterNamerTest, ADerivedNameTakenByAnIdIsDisambiguated)
{
    ChapterNamer taken;
    std::string derived = taken.nameFor("a b");
    // Cuts the five characters of ".html", leaving the stem derived for "a b".
    std::string stem = derived.substr(0, derived.size() - 5);

    ChapterNamer namer;
    // The derived stem is itself a plain id, so asking for it first takes the name. "a b" must
    // then get a different name that still begins with that stem.
    EXPECT_EQ(namer.nameFor(stem), derived);
    std::string second = namer.nameFor("a b");
    EXPECT_NE(second, derived);
    EXPECT_TRUE(second.starts_with(stem));
}

TEST(ChapterNamerTest, TheFrontFileCannotBeAChapterName)
{
    ChapterNamer namer;
    EXPECT_NE(namer.nameFor("front~matter"), frontFileName());
}

TEST(ChapterNamerTest, XhtmlNamesLeaveThePackagesOwnPagesAlone)
{
    ChapterNamer namer(kXhtmlExtension);
    EXPECT_EQ(namer.nameFor("ch1"), "ch1.xhtml");
    // "NAV" shows that the package's own names are matched without regard to case.
    for (const char* id : {"cover", "nav", "NAV"}) {
        const std::string name = namer.nameFor(id);
        EXPECT_TRUE(name.starts_with("chapter-") && name.ends_with(".xhtml")) << id << " -> " << name;
    }
    EXPECT_EQ(ChapterNamer().nameFor("cover"), "cover.html");
}

}  // namespace
}  // namespace EPUB::engine
