/*
 * Checks that values passed with << replace the numbered placeholders of a format text. A table
 * pairs each filled stream with the UTF-8 text it must give, covering reordered and repeated
 * arguments, hexadecimal padding, wide integers and placeholders that have to stay as written. A
 * second test passes a very long argument to show that nothing is cut off.
 */
#include <core/StringFormatStream.h>

#include <gtest/gtest.h>

namespace {

using Core::String;
using Core::StringFormatStream;

TEST(StringFormatStream, FillsPlaceholders)
{
    struct Case {
        StringFormatStream stream;
        const char* expected;
    };
    // The number after X is a minimum width: 10 becomes 0A, while 4096 keeps its four digits as
    // 1000. A malformed placeholder, or one without an argument, stays in the text.
    Case cases[] = {
        {StringFormatStream("id-{0}") << 12, "id-12"},
        {StringFormatStream("{0}:{1}") << 3 << 4, "3:4"},
        {StringFormatStream("{1}{0}{1}") << "a"
                                         << "b",
         "bab"},
        {StringFormatStream("{0:X02}") << 10, "0A"},
        {StringFormatStream("{0:X02}") << 255, "FF"},
        {StringFormatStream("{0:X02}") << 4096, "1000"},
        {StringFormatStream("{0:X04}") << std::uint16_t{0xBEEF}, "BEEF"},
        {StringFormatStream("{0:X04}") << 1, "0001"},
        {StringFormatStream("{0}") << std::int64_t{-9000000000}, "-9000000000"},
        {StringFormatStream("{0}") << std::uint16_t{65535}, "65535"},
        {StringFormatStream("{0} {1} {2}") << "x", "x {1} {2}"},
        {StringFormatStream("{} {x} {0") << 1, "{} {x} {0"},
        {StringFormatStream("{0:X02}") << "text", "text"},
        {StringFormatStream("{10}") << 0 << 1 << 2 << 3 << 4 << 5 << 6 << 7 << 8 << 9 << 10, "10"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stream.getString().toUtf8(), c.expected);
}

TEST(StringFormatStream, HasNoLengthLimit)
{
    const std::string longText(100000, 'q');
    const String out = (StringFormatStream("<{0}>") << String(longText)).getString();
    // The two extra characters are the angle brackets.
    EXPECT_EQ(out.length(), longText.size() + 2);
}

}  // namespace
