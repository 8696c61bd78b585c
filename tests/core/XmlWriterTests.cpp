/*
 * Checks the exact bytes XmlWriter puts in its stream, when they arrive there and which calls it
 * refuses. Each test builds a Fixture, drives its writer through begin, attribute, text and end
 * calls, and looks at the stream. What a call may do depends on the calls before it: which
 * elements are open, whether the last start tag can still take attributes, which names it already
 * has and how many holds are in force. A refused call has to throw and leave the stream as it was.
 */
#include <core/Exception.h>
#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Core;
using namespace Core::IO;

// stream has to stay declared before writer: members are initialised in that order, and the
// constructor hands stream.get() to the writer.
struct Fixture {
    SmartPtr<MemoryStream> stream = makeObject<MemoryStream>();
    SmartPtr<XmlWriter> writer;
    explicit Fixture(int options = XmlWriter::EscapeGreaterThan | XmlWriter::SelfCloseEmpty)
        : writer(makeObject<XmlWriter>(stream.get(), Encoding::UTF8, options))
    {
    }
    // Returns a copy, which stays as it is while the writer goes on.
    std::string bytes() const { return std::string(stream->view()); }
};

TEST(XmlWriter, WritesDocumentsWithoutAddedWhiteSpace)
{
    Fixture f;
    f.writer->beginXml();
    f.writer->beginElement("package");
    f.writer->addAttribute("xmlns", "http://www.idpf.org/2007/opf");
    f.writer->addAttribute("version", "2.0");
    // Starting item also finishes the start tag of package, which until then could still take
    // attributes.
    f.writer->beginElement("item");
    f.writer->endElement();
    f.writer->beginElementUtf8("p");
    f.writer->addTextUtf8("a ");
    f.writer->beginElement("b");
    f.writer->addText("bold");
    f.writer->endElement();
    f.writer->addText(" z");
    f.writer->endElement();
    f.writer->addComment(" note ");
    f.writer->addProcessingInstruction("pi", "x=1");
    f.writer->endElement();
    EXPECT_EQ(f.writer->openElements(), 0);
    EXPECT_EQ(f.bytes(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><item/><p>a <b>bold</b> z</p>"
                         "<!-- note --><?pi x=1?></package>");
}

TEST(XmlWriter, WritesThroughAtOnce)
{
    Fixture f;
    f.writer->beginElement("a");
    f.writer->beginElement("b");
    f.writer->addText("t");
    f.writer->endElement();
    EXPECT_EQ(f.bytes(), "<a><b>t</b>") << "an element's bytes are in the stream once it is closed";
    f.writer->beginElement("c");
    EXPECT_EQ(f.bytes(), "<a><b>t</b><c") << "only the '>' of the open start tag may wait";
}

TEST(XmlWriter, HeldBytesGoOutAtReleaseWithoutARefusedCall)
{
    Fixture f;
    f.writer->beginElement("a");
    f.writer->hold();
    f.writer->beginElement("b");
    f.writer->addTextUtf8("t");
    f.writer->hold();  // nested: only the outer release writes
    f.writer->endElement();
    f.writer->release();
    // The inner release writes nothing. The stream still holds what was there before the first
    // hold, and the '>' of a waits with the held bytes.
    EXPECT_EQ(f.bytes(), "<a");
    // The refused text begins with a good character. That x must not stay among the held bytes, so
    // the output after the outer release goes from </b> straight to u.
    EXPECT_THROW(f.writer->addTextUtf8(std::string("x\x01")), FormatException);
    f.writer->addTextUtf8("u");
    f.writer->release();
    EXPECT_EQ(f.bytes(), "<a><b>t</b>u");
    f.writer->endElement();
    EXPECT_EQ(f.bytes(), "<a><b>t</b>u</a>") << "released, it writes through again";
}

TEST(XmlWriter, OptionsChooseGreaterThanAndEmptyElementForms)
{
    struct Case {
        int options;
        const char* expected;
    };
    // Each option acts alone: EscapeGreaterThan changes only the text of a, and SelfCloseEmpty
    // only the form of e. Adding even an empty text gives f its end tag in all three cases.
    const Case cases[] = {
        {0, "<a>x>y</a><e></e><f></f>"},
        {XmlWriter::EscapeGreaterThan, "<a>x&gt;y</a><e></e><f></f>"},
        {XmlWriter::SelfCloseEmpty, "<a>x>y</a><e/><f></f>"},
    };
    for (const Case& c : cases) {
        Fixture f(c.options);
        f.writer->beginElement("a");
        f.writer->addText("x>y");
        f.writer->endElement();
        f.writer->beginElement("e");
        f.writer->endElement();
        f.writer->beginElement("f");
        f.writer->addText("");  // asks for the long form
        f.writer->endElement();
        EXPECT_EQ(f.bytes(), c.expected) << c.options;
    }
}

TEST(XmlWriter, EscapesTextAndAttributeValues)
{
    struct Case {
        const char* value;
        const char* text;
        const char* attribute;
    };
    // Text and attributes have different rules. Quotes, tabs and line feeds are escaped only in
    // attributes, where a parser would otherwise end the value or read a space. A carriage return
    // is escaped in both, since a parser would turn it into a line feed. With these options > is
    // escaped in text only.
    const Case cases[] = {
        {"a & b < c > d", "a &amp; b &lt; c &gt; d", "a &amp; b &lt; c > d"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'", "&quot;quoted&quot; 'single'"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr&#13;", "tab&#9;lf&#10;cr&#13;"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // Both input routes, String and UTF-8, must give the same bytes.
        for (bool utf8 : {false, true}) {
            Fixture f;
            f.writer->beginElement("e");
            if (utf8)
                f.writer->addAttributeUtf8("v", c.value);
            else
                f.writer->addAttribute("v", c.value);
            if (utf8)
                f.writer->addTextUtf8(c.value);
            else
                f.writer->addText(c.value);
            f.writer->endElement();
            EXPECT_EQ(f.bytes(), std::string("<e v=\"") + c.attribute + "\">" + c.text + "</e>") << c.value << utf8;
        }
    }
}

TEST(XmlWriter, LongTextsMatchBetweenUtf16AndUtf8Input)
{
    // Long enough to cross the writer's internal chunks, with a surrogate pair on a boundary.
    std::string text(4095, 'a');
    // After 4095 letters the pair takes the UTF-16 units at index 4095 and 4096, so chunks of 4096
    // units would split it.
    text += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 3000; ++i) text += "\xC3\xA9&\"<>\xE2\x82\xAC";
    Fixture fromUtf16, fromUtf8;
    fromUtf16.writer->addText(String(text));
    fromUtf8.writer->addTextUtf8(text);
    EXPECT_EQ(fromUtf16.bytes(), fromUtf8.bytes());
    // Starting at 4090 leaves five letters before the pair. The 21 bytes are 5 letters, 4 for the
    // emoji, 2 for the accented letter, 5 for &amp;, 1 quote and 4 for &lt;.
    EXPECT_EQ(fromUtf16.bytes().substr(4090, 21), "aaaaa\xF0\x9F\x98\x80\xC3\xA9&amp;\"&lt;");
}

TEST(XmlWriter, NeverFormsCdataEndInText)
{
    // Without options a plain > is left alone, so an &gt; here can come only from the rule about
    // "]]>".
    Fixture f(0);
    f.writer->beginElement("e");
    f.writer->addText("a]]>b ]>");
    // This bracket and the "]>" of the next call make up "]]>" together, so the writer has to
    // remember trailing brackets across calls and across both input routes. The single "]>" before
    // them needs no escape.
    f.writer->addText("]");
    f.writer->addTextUtf8("]>");
    f.writer->endElement();
    EXPECT_EQ(f.bytes(), "<e>a]]&gt;b ]>]]&gt;</e>");
}

TEST(XmlWriter, RefusesWhatXmlCannotCarry)
{
    // Control characters, U+FFFE, U+FFFF and surrogates without a partner. The last entry has two
    // high surrogates in a row, which do not make a pair.
    const std::u16string badUtf16[] = {
        {u'a', char16_t(0x01)},   {char16_t(0x00)},
        {char16_t(0x1F)},         {char16_t(0xFFFE)},
        {char16_t(0xFFFF)},       {u'x', char16_t(0xD800)},
        {char16_t(0xDC00), u'x'}, {char16_t(0xD800), char16_t(0xD800)},
    };
    // The same kinds as UTF-8 bytes, with overlong, stray and truncated sequences added. The nul
    // needs its length passed.
    const std::string badUtf8[] = {
        std::string("\0", 1), "\x0B", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xED\xA0\x80", "\xC0\xAF", "\x80", "ab\xE2\x82",
    };
    // Each entry pairs a label for the failure message with a call that must throw, so that the
    // loop below can give each call a fresh writer.
    std::vector<std::pair<std::string, std::function<void(XmlWriter&)>>> refusals;
    for (const auto& s : badUtf16) {
        refusals.emplace_back("text", [s](XmlWriter& w) { w.addText(String(s)); });
        refusals.emplace_back("attribute", [s](XmlWriter& w) { w.addAttribute("a", String(s)); });
        refusals.emplace_back("comment", [s](XmlWriter& w) { w.addComment(String(s)); });
        // The n in front gives the name a good start, so the bad unit is met later in it.
        refusals.emplace_back("element", [s](XmlWriter& w) { w.beginElement(String(u"n" + s)); });
    }
    for (const auto& s : badUtf8) {
        refusals.emplace_back("text utf8", [s](XmlWriter& w) { w.addTextUtf8(s); });
        refusals.emplace_back("attribute utf8", [s](XmlWriter& w) { w.addAttributeUtf8("a", s); });
    }
    refusals.emplace_back("empty name", [](XmlWriter& w) { w.beginElement(""); });
    refusals.emplace_back("name with space", [](XmlWriter& w) { w.beginElement("a b"); });
    refusals.emplace_back("attribute name", [](XmlWriter& w) { w.addAttribute("x=\"1\"", "v"); });
    // XML allows no "--" inside a comment and no "-" right before its end.
    refusals.emplace_back("comment --", [](XmlWriter& w) { w.addComment("a--b"); });
    refusals.emplace_back("comment -", [](XmlWriter& w) { w.addComment("a-"); });
    // The target xml is reserved in any letter case, and "?>" in the data would end the
    // instruction early.
    refusals.emplace_back("pi xml", [](XmlWriter& w) { w.addProcessingInstruction("XML", "x"); });
    refusals.emplace_back("pi ?>", [](XmlWriter& w) { w.addProcessingInstruction("p", "a?>b"); });
    for (const auto& [what, write] : refusals) {
        Fixture f;
        // The start tag of e is left open so that attribute calls are in place. The stream must
        // still read "<e" afterwards, which shows that a refused text or comment does not even
        // finish that tag.
        f.writer->beginElement("e");
        EXPECT_THROW(write(*f.writer), FormatException) << what;
        EXPECT_EQ(f.bytes(), "<e") << what << ": nothing of a refused piece is written";
    }
}

TEST(XmlWriter, MisuseIsAnError)
{
    Fixture f;
    // With no element open there is nothing to end and no start tag to take an attribute.
    EXPECT_THROW(f.writer->endElement(), FormatException);
    EXPECT_THROW(f.writer->addAttribute("a", "b"), FormatException);
    f.writer->beginElement("e");
    f.writer->addAttribute("a", "1");
    EXPECT_THROW(f.writer->addAttribute("a", "2"), FormatException) << "an attribute may occur once";
    EXPECT_THROW(f.writer->addAttributeUtf8("a", "2"), FormatException);
    // ab is accepted beside a, so names must be compared whole, not by their beginning.
    f.writer->addAttributeUtf8("ab", "3");
    f.writer->beginElement("inner");
    f.writer->addAttribute("a", "4");  // another element, its own names
    f.writer->addText("t");
    // The text has finished the start tag of inner, so an attribute comes too late even under a
    // new name.
    EXPECT_THROW(f.writer->addAttribute("b", "5"), FormatException);
    EXPECT_EQ(f.bytes(), "<e a=\"1\" ab=\"3\"><inner a=\"4\">t");
    EXPECT_THROW(makeObject<XmlWriter>(f.stream.get(), Encoding::ASCII, 6), ArgumentException);
}

TEST(XmlWriter, DeepDocumentsNeedNoRecursion)
{
    Fixture f;
    // Deep enough that a call nested for each level could exhaust the stack.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) f.writer->beginElementUtf8("d");
    for (int i = 0; i < depth; ++i) f.writer->endElement();
    // Each level takes 3 bytes for <d> and 4 for </d>. The innermost is empty and becomes <d/>, 4
    // bytes instead of 7, hence the 3 less.
    EXPECT_EQ(f.stream->length(), static_cast<std::uint64_t>(depth) * 7 - 3);
}

}  // namespace
