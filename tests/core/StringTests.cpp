/*
 * Pins down how String converts between UTF-8 and UTF-16 and how its text operations treat edge
 * cases. Two ways of decoding are compared: fromUtf8 and Encoder::convertUTF8ToString throw
 * FormatException on malformed bytes, while the constructor puts U+FFFD in their place. Fixed
 * samples and a table of malformed inputs give exact results, and random bytes check the general
 * rules.
 */
#include <core/Encoder.h>
#include <core/Exception.h>
#include <core/String.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using Core::String;

TEST(String, Utf8RoundTripsThroughUtf16)
{
    // The last sample passes its length, because a constructor given only the pointer would stop
    // at the embedded nul.
    const std::string samples[] = {
        "",
        "plain ASCII",
        "caf\xC3\xA9",
        "\xE2\x82\xAC 20",
        "\xF0\x9F\x98\x80 smile",  // U+1F600 needs a pair
        "\xF4\x8F\xBF\xBF",        // U+10FFFF
        std::string("nul\0inside", 10),
    };
    for (const std::string& s : samples) {
        const String text = String::fromUtf8(s);
        EXPECT_EQ(text.toUtf8(), s);
        EXPECT_EQ(String(std::string_view(s)).toUtf8(), s);
    }
    // 0x1F600 - 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower ten
    // bits, 0x200, to 0xDC00.
    const String smile = String::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(smile.length(), 2u);
    EXPECT_EQ(smile[0], 0xD83D);
    EXPECT_EQ(smile[1], 0xDE00);
}

// offset is the zero-based position where the bad sequence starts, which the strict error has to
// name; lenient is the UTF-8 expected after replacement.
struct Malformed {
    const char* name;
    std::string bytes;
    std::size_t offset;
    std::string lenient;
};

class MalformedUtf8 : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedUtf8, StrictNamesTheOffsetLenientReplaces)
{
    const Malformed& m = GetParam();
    try {
        (void)Core::Encoder::convertUTF8ToString(std::string_view(m.bytes));
        // FAIL also returns from the test, so the checks below run only once the strict decoder
        // has thrown.
        FAIL() << "accepted " << m.name;
    } catch (const Core::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("byte offset " + std::to_string(m.offset)), std::string::npos) << e.what();
    }
    EXPECT_THROW(String::fromUtf8(m.bytes), Core::FormatException);
    EXPECT_EQ(String(std::string_view(m.bytes)).toUtf8(), m.lenient);
}

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// A sequence cut short is replaced as a whole: E2 82 before x gives one U+FFFD. Bytes that cannot
// start or continue a sequence are replaced one by one, so C0 AF gives two, and ED A0 80 gives
// three because A0 is not allowed after ED.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedUtf8,
                         testing::Values(Malformed{"stray continuation",
                                                   "ab\x80"
                                                   "c",
                                                   2, "ab" + R + "c"},
                                         Malformed{"truncated at end", "abc\xE2\x82", 3, "abc" + R},
                                         Malformed{"truncated before ASCII", "\xE2\x82x", 0, R + "x"},
                                         Malformed{"overlong slash", "x\xC0\xAF", 1, "x" + R + R},
                                         Malformed{"overlong three bytes", "\xE0\x80\xAF", 0, R + R + R},
                                         Malformed{"encoded surrogate", "ok\xED\xA0\x80", 2, "ok" + R + R + R},
                                         Malformed{"above U+10FFFF", "\xF4\x90\x80\x80", 0, R + R + R + R},
                                         Malformed{"invalid lead", "\xFF", 0, R}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "above
                             // U+10FFFF" becomes above_U_10FFFF. The cast below matters because
                             // isalnum is undefined for negative values.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(String, ArbitraryBytesDecodeSafely)
{
    // Strict decoding either refuses or round-trips exactly; lenient decoding always yields valid UTF-8.
    std::mt19937 random(12345);
    // Mostly lead bytes and range limits of UTF-8, so that short random strings often come close
    // to being valid.
    const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                         0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x8F, 0x90, 0xBE};
    // The seed is fixed, so each run tries the same inputs, with lengths from 0 to 11.
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(interesting[random() % sizeof interesting]);
        try {
            EXPECT_EQ(String::fromUtf8(bytes).toUtf8(), bytes);
        } catch (const Core::FormatException&) {
        }
        // Here the strict decoder judges the output of the lenient one.
        const std::string repaired = String(std::string_view(bytes)).toUtf8();
        EXPECT_NO_THROW(String::fromUtf8(repaired));
    }
}

TEST(String, UnpairedSurrogatesBecomeReplacementCharacters)
{
    // A high surrogate before a letter, a low one alone and a high one at the end each give one
    // U+FFFD, and their neighbours are kept.
    EXPECT_EQ(String(std::u16string{u'a', char16_t(0xD800), u'b'}).toUtf8(), "a" + R + "b");
    EXPECT_EQ(String(std::u16string{char16_t(0xDC00)}).toUtf8(), R);
    EXPECT_EQ(String(std::u16string{u'a', char16_t(0xD83D)}).toUtf8(), "a" + R);
}

TEST(String, NullPointersGiveTheEmptyText)
{
    // The casts choose the constructor, as a bare nullptr would fit either pointer type.
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(String(static_cast<const char16_t*>(nullptr)).empty());
}

TEST(String, Operations)
{
    const String s("chapter-12.html");
    EXPECT_TRUE(s.startsWith("chapter"));
    EXPECT_FALSE(s.startsWith("chapter-12.html.x"));
    EXPECT_TRUE(s.endsWith(".html"));
    EXPECT_EQ(s.substringBefore("-"), String("chapter"));
    EXPECT_EQ(s.substringAfter("-"), String("12.html"));
    // A separator that does not occur gives the empty text on both sides, not the whole text.
    EXPECT_EQ(s.substringBefore("#"), String());
    EXPECT_EQ(s.substringAfter("#"), String());
    EXPECT_EQ(s.substring(8, 2), String("12"));
    EXPECT_EQ(s.substring(99), String());
    EXPECT_EQ(String("a&b&c").replaceAll("&", "&amp;"), String("a&amp;b&amp;c"));
    // Matches are taken from the left without overlap: the first two letters become b and the
    // third stays.
    EXPECT_EQ(String("aaa").replaceAll("aa", "b"), String("ba"));
    EXPECT_EQ(String("abc").replaceAll("", "x"), String("abc"));
    EXPECT_EQ(String(" \t\r\n x y \n").trimmed(), String("x y"));
    EXPECT_EQ(String(" \t ").trimmed(), String());
    EXPECT_EQ(String("\xC2\xA0x").trimmed(), String("\xC2\xA0x")) << "no-break space is not XML white space";
    EXPECT_EQ(String("a").compare(String("a")), 0);
    EXPECT_LT(String("a").compare(String("b")), 0);
    String t("x");
    t += "y";
    t.append(String("z"));
    EXPECT_EQ(t + String("!"), String("xyz!"));
}

}  // namespace
