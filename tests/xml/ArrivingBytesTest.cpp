// Bytes checked as they arrive are refused at their first fault, with the parse's own message,
// however the reads cut them.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

struct ArrivingCase {
    const char* label;
    std::string bytes;  // a fault, if any, is followed by many more bytes
    bool refused;
    bool checkedOnArrival = false;  // the parse need not look at the characters again
};

std::ostream& operator<<(std::ostream& out, const ArrivingCase& c) { return out << c.label; }

const std::string kTail(4096, 'x');

const ArrivingCase kCases[] = {
    {"NUL bytes from the start", std::string(64, '\0') + kTail, true},
    {"NUL after text", "<a>\nab"s + '\0' + kTail, true},
    {"malformed UTF-8 after a four-byte character", "<a>\xF0\x9F\x98\x80\xC3(" + kTail, true},
    {"control character after a byte-order mark", "\xEF\xBB\xBF<a>\x01" + kTail, true},
    {"EBCDIC", "\x4C\x6F\xA7\x94\x93" + kTail, true},
    {"lone continuation bytes", "<a>\x80\x80\x80\x80\x80" + kTail, true},
    {"characters cut by every read", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E</a>", false, true},
    {"Latin-1 declared, checked by the parse", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", false},
    {"UTF-16, checked by the parse", "\xFF\xFE<\0a\0/\0>\0"s, false},
};

// The message the parse gives for the bytes, or nothing when they parse.
std::optional<std::string> parseError(const std::string& bytes)
{
    try {
        XmlTest::parse(bytes);
        return std::nullopt;
    } catch (const Xml::ParseException& e) {
        return e.message();
    }
}

class ArrivingBytesTest : public testing::TestWithParam<ArrivingCase> {};

TEST_P(ArrivingBytesTest, RefusesAtTheFirstFaultWithTheParsesMessage)
{
    const ArrivingCase& c = GetParam();
    const std::optional<std::string> expected = parseError(c.bytes);
    ASSERT_EQ(expected.has_value(), c.refused) << expected.value_or("");
    for (std::size_t read : {1, 2, 3, 5, 64, 100000}) {
        SCOPED_TRACE(read);
        Xml::ArrivingBytesCheck check;
        std::size_t arrived = 0;
        try {
            while (arrived < c.bytes.size()) {
                arrived = std::min(c.bytes.size(), arrived + read);
                check.check(std::string_view(c.bytes).substr(0, arrived), false);
            }
            EXPECT_FALSE(check.checkedEveryCharacter()) << "before the end";
            // As a reader learns of the end: a read that brings nothing more.
            check.check(c.bytes, true);
            EXPECT_FALSE(c.refused) << "never refused";
            EXPECT_EQ(check.checkedEveryCharacter(), c.checkedOnArrival);
        } catch (const Xml::ParseException& e) {
            EXPECT_TRUE(c.refused) << e.message();
            EXPECT_EQ(e.message(), expected.value_or(""));
            // Long before the end, within a read of the fault.
            if (read < kTail.size()) EXPECT_LT(arrived, c.bytes.size() - kTail.size() + 2 * read + 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ArrivingBytesTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return XmlTest::caseName(info.param.label); });

}  // namespace
