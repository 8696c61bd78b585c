/*
 * Pins down which texts count as language tags, and how the two helpers that return a tag fall
 * back to an empty string when the language is not one.
 */
#include <core/LanguageTag.h>

#include <gtest/gtest.h>

namespace {

TEST(LanguageTag, OneRuleForWhatIsATag)
{
    for (const char* tag : {"en", "EN", "pt-BR", "zh-Hant-TW", "de-CH-1901", "sgn-BE-FR", "en-a-bbb-x-a", "x-klingon",
                            "i-navajo", "es-419", "haw", "abcdefgh"})
        EXPECT_TRUE(Core::isLanguageTag(tag)) << tag;
    // Subtags end at eight characters, so nine letters fail. A single "x" needs something after
    // it, and "none" is refused although other plain words of letters pass.
    for (const char* text : {"", "-en--", "en-", "-en", "en--us", "e", "x", "x-", "none", "en-x", "en_US", "en us",
                             "e1", "123", "abcdefghi", "en-abcdefghi", "en-\xC3\xA9", " en"})
        EXPECT_FALSE(Core::isLanguageTag(text)) << text;
}

TEST(LanguageTag, NormalizedTagDropsSurroundingSpaceOrIsEmpty)
{
    EXPECT_EQ(Core::normalizedLanguageTag(" \tpt-BR\n"), "pt-BR");
    EXPECT_EQ(Core::normalizedLanguageTag("-en--"), "");
    EXPECT_EQ(Core::normalizedLanguageTag("none"), "");
}

TEST(LanguageTag, LanguageWithCountry)
{
    struct Case {
        const char* language;
        const char* country;
        const char* tag;
    };
    // A country is added only when it is usable and the language has no region yet: "en-US" with
    // "GB" stays "en-US", and "G B" is dropped. An unusable language gives "" whatever the country
    // is.
    const Case cases[] = {
        {"en", "GB", "en-GB"}, {"en", "", "en"},   {"en", "none", "en"}, {"en-US", "GB", "en-US"},
        {"en", "G B", "en"},   {"none", "GB", ""}, {"-en--", "", ""},    {" fr ", " CA ", "fr-CA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::languageWithCountry(c.language, c.country), c.tag) << c.language << " + " << c.country;
}

}  // namespace
