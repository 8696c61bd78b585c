// Accepted encodings become the same UTF-8 tree; any other is refused by name.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Form { Utf8, Utf16LE, Utf16BE, Latin1Bytes };

// Turns text into the bytes of the given form. The bom flag has an effect in the two UTF-16 forms
// alone.
std::string encode(std::u16string_view text, Form form, bool bom)
{
    std::string out;
    if (form == Form::Utf16LE || form == Form::Utf16BE) {
        // The mark is added as a character before the split into bytes, so it comes out in the
        // right order by itself: FF FE for little-endian, FE FF for big-endian.
        std::u16string copy = bom ? u"\uFEFF" + std::u16string(text) : std::u16string(text);
        for (char16_t u : copy) {
            // U+20AC gives hi 0x20 and lo 0xAC, written AC 20 in little-endian. A surrogate pair
            // is two units, each swapped on its own, and a lone surrogate passes through, which
            // the unpaired case relies on.
            char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            out += form == Form::Utf16LE ? std::string{lo, hi} : std::string{hi, lo};
        }
        return out;
    }
    for (char16_t u : text) out += static_cast<char>(u);  // the test texts are Latin-1 here
    return out;
}

// An empty error marks a document that must parse; otherwise the message is compared whole,
// position included.
struct EncodingCase {
    const char* label;
    std::string bytes;
    std::string content;  // the root's text, as UTF-8; empty when an error is expected
    std::string error;    // the full message
};

std::ostream& operator<<(std::ostream& out, const EncodingCase& c) { return out << c.label; }

// Positions in the messages are line:column, counted from 1 in characters, without the byte-order
// mark. So 1:31 is the first letter of the encoding name, after the 30 characters up to its
// opening quote, with or without a mark. The UTF-32 case gives its length because the literal
// contains NUL bytes; its signature starts with the UTF-16 mark FF FE, so the longer one has to be
// recognised first.
std::vector<EncodingCase> encodingCases()
{
    // The three characters take two, three and four bytes in UTF-8, and the last one is a
    // surrogate pair in UTF-16.
    const std::u16string unicode = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\u00E9\u20AC\U0001D11E</a>";
    const std::string unicodeUtf8 = "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    return {
        {"UTF-8 without declaration", "<a>\xC3\xA9</a>", "\xC3\xA9", ""},
        {"UTF-8 with BOM", "\xEF\xBB\xBF<?xml version='1.0'?><a>\xC3\xA9</a>", "\xC3\xA9", ""},
        {"UTF-8 declared in lower case", "<?xml version='1.0' encoding='utf-8'?><a>\xC3\xA9</a>", "\xC3\xA9", ""},
        {"UTF-16 LE with BOM", encode(unicode, Form::Utf16LE, true), unicodeUtf8, ""},
        {"UTF-16 BE with BOM", encode(unicode, Form::Utf16BE, true), unicodeUtf8, ""},
        {"UTF-16 LE without BOM", encode(unicode, Form::Utf16LE, false), unicodeUtf8, ""},
        {"UTF-16 BE without BOM or declaration", encode(u"<a>\u00E9</a>", Form::Utf16BE, false), "\xC3\xA9", ""},
        {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9\xFF</a>", "\xC3\xA9\xC3\xBF", ""},
        {"latin1 alias", "<?xml version=\"1.0\" encoding=\"latin1\"?><a>\xE9</a>", "\xC3\xA9", ""},
        {"iso_8859-1 alias", "<?xml version='1.0' encoding='iso_8859-1'?><a>\xE9</a>", "\xC3\xA9", ""},
        {"US-ASCII", "<?xml version='1.0' encoding='us-ascii'?><a>plain</a>", "plain", ""},
        {"unsupported encoding", "<?xml version='1.0' encoding='windows-1252'?><a>\x80</a>", "",
         "1:31: unsupported encoding 'windows-1252'"},
        {"EBCDIC name", "<?xml version='1.0' encoding='IBM037'?><a/>", "", "1:31: unsupported encoding 'IBM037'"},
        {"high byte in US-ASCII", "<?xml version='1.0' encoding='US-ASCII'?>\n<a>\xE9</a>", "",
         "2:4: byte 0xE9 is not US-ASCII, the declared encoding"},
        {"UTF-16 declared without BOM", "<?xml version='1.0' encoding='UTF-16'?><a/>", "",
         "1:31: no byte-order mark for the encoding 'UTF-16'"},
        {"UTF-8 BOM against the declaration", "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "",
         "1:31: UTF-8 document declares the encoding 'ISO-8859-1'"},
        {"UTF-16 BOM against the declaration",
         encode(u"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", Form::Utf16LE, true), "",
         "1:31: UTF-16 document declares the encoding 'ISO-8859-1'"},
        {"odd UTF-16 length", encode(u"<a>x</a>", Form::Utf16BE, true) + "\x01", "",
         "1:9: UTF-16 input ends in half a character"},
        {"unpaired UTF-16 surrogate", encode(u"<a>x\xD800y</a>", Form::Utf16LE, true), "",
         "1:5: unpaired UTF-16 surrogate"},
        {"UTF-32 BOM", std::string("\xFF\xFE\0\0<\0\0\0", 8), "", "1:1: unsupported encoding 'UTF-32'"},
        {"EBCDIC bytes", "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99", "",
         "1:1: the document looks like EBCDIC, an encoding that is not supported: convert it to UTF-8 (iconv -f "
         "IBM037 -t UTF-8, for instance)"},
        {"EBCDIC element first", "\x4C\x81\x6E\x4C\x61\x81\x6E", "",
         "1:1: the document looks like EBCDIC, an encoding that is not supported: convert it to UTF-8 (iconv -f "
         "IBM037 -t UTF-8, for instance)"},
        {"UTF-7 signature", "+/v8<a/>", "", "1:1: unsupported encoding 'UTF-7'"},
    };
}

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, DecodesOrRefuses)
{
    const EncodingCase& c = GetParam();
    if (c.error.empty()) {
        auto parser = XmlTest::parse(c.bytes);
        Xml::Element* root = XmlTest::rootOf(parser);
        ASSERT_NE(root, nullptr);
        // Stops the test here when there is no text node, since the next line dereferences it.
        ASSERT_NE(root->get_child_text(), nullptr);
        EXPECT_EQ(root->get_child_text()->contentUtf8(), c.content);
        return;
    }
    try {
        XmlTest::parse(c.bytes);
        // FAIL returns from the test, so a document that parses by mistake is reported here and
        // not by the handler.
        FAIL() << "parsed without error";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.message(), c.error);
    }
}

// The labels contain spaces and hyphens, which GoogleTest does not accept in test names, so they
// go through caseName.
INSTANTIATE_TEST_SUITE_P(Table, EncodingTest, testing::ValuesIn(encodingCases()),
                         [](const auto& info) { return XmlTest::caseName(info.param.label); });

// On the second line the accented letter is column 1 and U+1D11E column 2, so the end tag starts
// at column 3. Counting UTF-16 units would give 4, as U+1D11E takes two.
TEST(DecodedTextTest, PositionsInUtf16AreInCharacters)
{
    try {
        XmlTest::parse(encode(u"<a>\n\u00E9\U0001D11E</b>", Form::Utf16LE, true));
        FAIL() << "parsed without error";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.message(), "2:3: mismatched end tag, expected </a>");
    }
}

// E9 becomes C3 A9 in the attribute and FC becomes C3 BC in the text. The single quotes of the
// source come back as double quotes.
TEST(DecodedTextTest, Latin1DocumentIsWrittenAsUtf8)
{
    auto parser = XmlTest::parse("<?xml version='1.0' encoding='ISO-8859-1'?><a t='\xE9'>\xFC</a>");
    EXPECT_EQ(XmlTest::written(*XmlTest::rootOf(parser)), "<a t=\"\xC3\xA9\">\xC3\xBC</a>");
}

}  // namespace
