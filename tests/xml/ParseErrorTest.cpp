// Malformed documents end in a ParseException that says where and why.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Feeds the parser broken, empty and oddly written input and checks what comes out. A row of
// kErrorCases pairs an input with the line, column and reason expected, and one parameterized test
// runs per row; CharacterFaultTest builds its inputs by combination instead, and the remaining
// tests cover input that is accepted. Lines and columns count from 1, and columns count
// characters, not bytes.
struct ErrorCase {
    const char* label;
    // A string_view, so that a row can hold a zero byte: with the sv suffix the length comes from
    // the literal, while a plain literal would end at the first zero.
    std::string_view input;
    std::size_t line;
    std::size_t column;
    const char* reason;
};

// gtest uses this to print the parameter, so a failing row shows its label and not a struct of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.label; }

using namespace std::string_view_literals;

// The position is where the fault starts: the '<' of a wrong end tag, the '&' of a refused
// reference, the name of a repeated attribute. Input that breaks off is reported one past its last
// character: "<b>text" has 7, so column 8. In "<a>\xC3\xA9\xC3\xA9</b>" the two letters take four
// bytes but two columns, which puts the end tag at 6. When adding rows, note that a \x escape
// swallows any hex digits after it, so split the literal before a letter from a to f.
const ErrorCase kErrorCases[] = {
    {"mismatched end tag", "<fo:root>\n  <fo:block>text</fo:inline>\n</fo:root>", 2, 17,
     "mismatched end tag, expected </fo:block>"},
    {"mismatch after closed sibling", "<a><b></b></c>", 1, 11, "mismatched end tag, expected </a>"},
    {"truncated inside text", "<a>\n<b>text", 2, 8, "unexpected end of input, expected </b>"},
    {"truncated after end-tag opener", "<a></", 1, 6, "unexpected end of input, expected </a>"},
    {"end tag without start", "<a/></b>", 1, 5, "end tag </b> has no start tag"},
    {"column counts characters", "<a>\xC3\xA9\xC3\xA9</b>", 1, 6, "mismatched end tag, expected </a>"},
    {"CR LF ends one line", "<a>\r\n\r\n</b>", 3, 1, "mismatched end tag, expected </a>"},
    {"unterminated comment", "<a><!-- x </a>", 1, 8, "malformed or unterminated comment"},
    {"unterminated CDATA", "<a><![CDATA[x</a>", 1, 13, "malformed or unterminated CDATA section"},
    {"attribute without value", "<a b></a>", 1, 6, "malformed attribute"},
    {"unterminated attribute", "<a b='1></a>", 1, 7, "malformed attribute"},
    {"tag starting with a digit", "<1a/>", 1, 2, "'<' does not start a tag"},
    {"stray '<' at the end", "<a/><", 1, 5, "'<' does not start a tag"},
    {"garbage", "hello world", 1, 1, "text before the root element"},
    {"text after the root", "<a/>\n tail", 2, 2, "text after the root element"},
    {"two roots", "<a/><b/>", 1, 5, "more than one root element"},
    {"duplicate attribute", "<a x='1'\n   x='2'/>", 2, 4, "duplicate attribute 'x'"},
    {"control character in text", "<a>ab\x01</a>", 1, 6, "character U+0001 is not allowed in XML"},
    {"control character in attribute", "<a b='\x1F'/>", 1, 7, "character U+001F is not allowed in XML"},
    {"control character by reference", "<a>ab&#1;</a>", 1, 6, "character reference to U+0001, which XML cannot carry"},
    {"NUL byte", "<a>a\0b</a>"sv, 1, 5, "character U+0000 is not allowed in XML"},
    {"NUL by reference", "<a>x&#0;y</a>", 1, 5, "character reference to U+0000, which XML cannot carry"},
    {"reference after a DOCTYPE that brackets do not close", "<!DOCTYPE a [<!ENTITY e \"v\">><a b=\"&#4;\"/>", 1, 36,
     "character reference to U+0004, which XML cannot carry"},
    {"NUL by reference in attribute", "<a b='&#x00;'/>", 1, 7, "character reference to U+0000, which XML cannot carry"},
    {"surrogate by reference", "<a>&#xD800;</a>", 1, 4, "character reference to U+D800, which XML cannot carry"},
    {"reference beyond Unicode", "<a>\n&#x110000;</a>", 2, 1,
     "character reference to a code point beyond U+10FFFF, which XML cannot carry"},
    {"malformed UTF-8 in the DOCTYPE", "<!DOCTYPE a [<!-- \xFF -->]><a/>", 1, 19, "malformed UTF-8"},
    {"U+FFFE", "<a>\xEF\xBF\xBE</a>", 1, 4, "character U+FFFE is not allowed in XML"},
    {"malformed UTF-8 in text", "<a>ok\xC3(</a>", 1, 6, "malformed UTF-8"},
    {"overlong UTF-8", "<a>\xC0\xAF</a>", 1, 4, "malformed UTF-8"},
    {"UTF-8 surrogate", "<a>\xED\xA0\x80</a>", 1, 4, "malformed UTF-8"},
    {"malformed UTF-8 in a name", "<a\xFF/>", 1, 3, "malformed UTF-8"},
    {"malformed UTF-8 in a comment", "<a><!--\xFE--></a>", 1, 8, "malformed UTF-8"},
    {"double hyphen in a comment", "<a><!-- a -- b --></a>", 1, 11, "'--' inside a comment"},
    {"entity without a DTD", "<a>\n \xC3\xA9&nbsp;</a>", 2, 3,
     "undeclared entity &nbsp;: only &amp; &lt; &gt; &quot; &apos; need no DTD"},
    {"entity without a DTD in an attribute", "<a b='x&copy;'/>", 1, 8,
     "undeclared entity &copy;: only &amp; &lt; &gt; &quot; &apos; need no DTD"},
    {"entity named like a predefined one", "<a>&amp;&lt;&gtx;</a>", 1, 13,
     "undeclared entity &gtx;: only &amp; &lt; &gt; &quot; &apos; need no DTD"},
    {"entity the internal subset does not declare", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;&f;</a>", 1, 37,
     "undeclared entity &f;: only &amp; &lt; &gt; &quot; &apos; need no DTD"},
};

// Holds no state of its own; it is there to give TEST_P the row through GetParam().
class ParseErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrorTest, ReportsLineColumnAndReason)
{
    const ErrorCase& c = GetParam();
    auto parser = Core::makeObject<Xml::DomParser>();
    try {
        parser->parseMemory(c.input);
        // FAIL returns from the test, so the root check at the end runs only after the expected
        // exception.
        FAIL() << "parsed without error";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.reason(), c.reason);
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
        // The message is put together from the three parts, for the first row "2:17: mismatched
        // end tag, expected </fo:block>".
        EXPECT_EQ(e.message(), std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.reason);
    }
    // A failed parse leaves no partial tree behind.
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

// The label becomes part of the test's name. gtest takes only letters, digits and underscores
// there and wants each name once, so two labels must not turn into the same name.
INSTANTIATE_TEST_SUITE_P(Table, ParseErrorTest, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return XmlTest::caseName(info.param.label); });

// The character check looks at many bytes at once: a fault is placed to the character
// wherever it falls among them, after plain text or after characters it lets through.
TEST(CharacterFaultTest, IsPlacedExactlyWhereverItFalls)
{
    struct Fault {
        std::string_view bytes;
        std::size_t allowedBefore;  // characters of bytes before the fault
        const char* reason;
    };
    // Where allowedBefore is 1, the bytes open with a character XML lets through: U+007F, or a
    // complete two-byte letter. The fault is then one column further on.
    const Fault faults[] = {
        {"\x01", 0, "character U+0001 is not allowed in XML"},
        {"\x7F\x0B", 1, "character U+000B is not allowed in XML"},
        {"\xC3(", 0, "malformed UTF-8"},
        {"\x80", 0, "malformed UTF-8"},
        {"\xEF\xBF\xBF", 0, "character U+FFFF is not allowed in XML"},
        {"\xEF\xBF\xBE", 0, "character U+FFFE is not allowed in XML"},
        {"\xC1\xBF", 0, "malformed UTF-8"},          // overlong, two bytes
        {"\xE0\x80\xAF", 0, "malformed UTF-8"},      // overlong, three bytes
        {"\xF0\x8F\xBF\xBF", 0, "malformed UTF-8"},  // overlong, four bytes
        {"\xED\xA0\x80", 0, "malformed UTF-8"},      // a surrogate
        {"\xF4\x90\x80\x80", 0, "malformed UTF-8"},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0, "malformed UTF-8"},  //
        {"\xC3\xA9\xA9", 1, "malformed UTF-8"},      // a continuation too many
        {"\xE2\x82(", 0, "malformed UTF-8"},         // a sequence cut short
        {"\xF0\x9F\x98(", 0, "malformed UTF-8"},     //
    };
    // Plain text before it, so that it falls at each place of the first blocks read at once;
    // a whole block of plain text after it.
    std::vector<std::size_t> plainRuns;
    // The upper ends are exclusive, which gives 20 + 16 + 16 = 52 lengths: the start of the text
    // and the stretches around 64 and 128 bytes.
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 20}, {56, 72}, {120, 136}})
        for (std::size_t plain = from; plain < to; ++plain) plainRuns.push_back(plain);
    // Each lets one character through; after a line feed, columns count from 1 again.
    const std::string_view allowed[] = {"", "\n", "\t", "\xC3\xA9", "\xF0\x9F\x98\x80"};
    // 15 faults, 5 characters between, 52 runs before and 8 after make 31200 parses, so a new
    // entry in one of the lists adds thousands.
    for (const Fault& fault : faults)
        for (std::string_view between : allowed)
            for (std::size_t plain : plainRuns)
                for (std::size_t after : {0, 1, 7, 8, 9, 15, 16, 17}) {
                    const std::string text = "<a>" + std::string(plain, 'x') + std::string(between) +
                                             std::string(after, 'y') + std::string(fault.bytes);
                    const bool newLine = between == "\n";
                    // "<a>" fills columns 1 to 3, so the text starts at 4. With 5 plain
                    // characters, a two-byte letter between and 2 after, the fault is at 4 + 5 + 1
                    // + 2 = 12. The character between adds 1 whatever its length in bytes. After a
                    // line feed the plain run no longer counts: 7 characters after it put the
                    // fault at 1 + 7 = 8.
                    const std::size_t column =
                        (newLine ? 1 : 4 + plain + (between.empty() ? 0 : 1)) + after + fault.allowedBefore;
                    // PrintToString escapes control characters, so a failure shows which bytes
                    // were parsed.
                    SCOPED_TRACE(testing::PrintToString(text));
                    try {
                        XmlTest::parse(text + std::string(80, 'z') + "</a>");
                        // Unlike FAIL this does not return, so the remaining combinations are
                        // still tried.
                        ADD_FAILURE() << "parsed without error";
                    } catch (const Xml::ParseException& e) {
                        EXPECT_EQ(e.reason(), fault.reason);
                        EXPECT_EQ(e.line(), newLine ? 2u : 1u);
                        EXPECT_EQ(e.column(), column);
                    }
                }
}

struct EmptyCase {
    const char* label;
    std::string_view input;
};

// XML asks for a root element, but here its absence is not an error: the result is a document
// whose root is null. Text without a root is another matter, as "hello world" among the error rows
// shows.
const EmptyCase kEmptyCases[] = {
    {"no bytes", ""},
    {"white space", " \n\t\r\n "},
    {"declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
    {"comments and PIs", "<!-- nothing --><?pi data?>\n<!--x-->"},
    {"document type only", "<!DOCTYPE root [<!ENTITY e 'x'>]>"},
    {"BOM only", "\xEF\xBB\xBF"},
};

class EmptyDocumentTest : public testing::TestWithParam<EmptyCase> {};

// An exception from the parse would fail the test too, which covers the second half of its name.
TEST_P(EmptyDocumentTest, HasNoRootAndNoError)
{
    auto parser = XmlTest::parse(GetParam().input);
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, EmptyDocumentTest, testing::ValuesIn(kEmptyCases),
                         [](const auto& info) { return XmlTest::caseName(info.param.label); });

// Entities are never expanded: one the document type declares, or may declare outside, stays
// as written, as does a reference in literal text.
TEST(LiteralTextTest, DeclaredOrLiteralEntityStaysAsWritten)
{
    // With an outside DTD or a parameter entity, the parser cannot tell whether nbsp is declared,
    // so it does not refuse it. The last row shows what is decoded all the same: &amp; and &#38;
    // each become '&', while the bare '&' in AT&T stays.
    const std::pair<const char*, const char*> cases[] = {
        {"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", "&e;"},
        {"<!DOCTYPE a SYSTEM 'a.dtd'><a>&nbsp;</a>", "&nbsp;"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM 'p.ent'> %p;]><a>&nbsp;</a>", "&nbsp;"},
        {"<a><![CDATA[&nbsp;]]><!-- &nbsp; --></a>", "&nbsp;"},
        {"<a>AT&T &amp; &#38;</a>", "AT&T & &"},
    };
    for (const auto& [input, text] : cases) {
        SCOPED_TRACE(input);
        auto parser = XmlTest::parse(input);
        EXPECT_EQ(XmlTest::rootOf(parser)->get_child_text()->contentUtf8(), text);
    }
}

// The same &#0; in ordinary text is refused, so the check for references has to pass over comments
// and CDATA sections.
TEST(LiteralTextTest, ZeroReferenceInACommentIsOnlyText)
{
    auto parser = XmlTest::parse("<a><!-- &#0; --><![CDATA[&#0;]]></a>");
    EXPECT_EQ(XmlTest::rootOf(parser)->get_child_text()->contentUtf8(), "&#0;");
}

}  // namespace
