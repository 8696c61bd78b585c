// parseStream reads from the stream's position to its end, whatever kind of stream it is.
#include "XmlTestSupport.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A stream that is not a MemoryStream and hands out a few bytes per read.
class TrickleStream : public Core::IO::Stream {
public:
    explicit TrickleStream(std::string bytes) : bytes_(std::move(bytes)) {}
    // Gives the least of what is asked for, what is left and 3. Seven bytes come as 3, 3, 1 and
    // then 0, and that 0 tells the reader the stream has ended. A short read is therefore no sign
    // of the end.
    std::size_t read(void* destination, std::size_t count) override
    {
        std::size_t n = std::min({count, bytes_.size() - position_, std::size_t{3}});
        std::memcpy(destination, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    // Parsing has no reason to write to its source; if it tried, the test would fail with this
    // exception.
    void write(const void*, std::size_t) override { throw Core::IOException("read only"); }
    std::uint64_t length() override { return bytes_.size(); }
    void seek(std::int64_t position, Core::IO::SeekOrigin) override { position_ = static_cast<std::size_t>(position); }
    std::uint64_t position() override { return position_; }

private:
    std::string bytes_;
    // Must not pass bytes_.size(): read() subtracts it in unsigned arithmetic, where a larger
    // position would wrap to a huge remainder.
    std::size_t position_ = 0;
};

TEST(ParseStreamTest, MemoryStreamFromItsPosition)
{
    auto stream = Core::makeObject<Core::IO::MemoryStream>(std::string_view("junk<a>x</a>"));
    // Skips the 4 bytes of "junk". If parseStream went back to the start, they would be text
    // before the root element and the parse would fail.
    stream->seek(4, Core::IO::SeekOrigin::Begin);
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseStream(stream);
    EXPECT_EQ(XmlTest::rootOf(parser)->get_child_text()->contentUtf8(), "x");
    // The stream is left at its end, so a caller who wants to read it again has to seek first.
    EXPECT_EQ(stream->position(), stream->length());
}

TEST(ParseStreamTest, OtherStreamsAreReadToTheEnd)
{
    std::string xml = "<a>";
    // Comes to 348897 bytes, or 116299 reads of three bytes. A reader that took one short read for
    // the end, or lost bytes when its buffer grew, could not get through this.
    for (int i = 0; i < 30000; ++i) xml += "<b>" + std::to_string(i) + "</b>";
    xml += "</a>";
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseStream(Core::makeObject<TrickleStream>(xml));
    Xml::NodeList children = XmlTest::rootOf(parser)->get_children("b");
    // Has to stop the test on a wrong count, since back() below needs a list that is not empty.
    ASSERT_EQ(children.size(), 30000u);
    // The last number shows that the tail of the stream arrived, not just the right count of
    // elements.
    EXPECT_EQ(static_cast<Xml::Element*>(children.back())->get_child_text()->contentUtf8(), "29999");
}

TEST(ParseStreamTest, EmptyStreamGivesNoRoot)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    // No bytes at all are treated like the empty input of parseMemory: no exception and a null
    // root.
    parser->parseStream(Core::makeObject<Core::IO::MemoryStream>());
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

TEST(ParseStreamTest, ParsingAgainReplacesTheDocument)
{
    auto parser = XmlTest::parse("<first/>");
    parser->parseMemory("<second/>");
    EXPECT_EQ(XmlTest::rootOf(parser)->get_name(), Core::String("second"));
    // A failed parse also takes away the tree from the one before: afterwards the root is null and
    // not <second/>. A caller who wants to keep the old document needs another parser for the
    // attempt.
    EXPECT_THROW(parser->parseMemory("<broken>"), Xml::ParseException);
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

}  // namespace

namespace {

TEST(ParseInPlaceTest, AWellFormedDocumentIsTheSameAsParsedFromACopy)
{
    // Holds what parsing has to strip or decode: a byte order mark, and a reference both in an
    // attribute and in text.
    const std::string text = "\xEF\xBB\xBF<r a=\"x &amp; y\">t&lt;<b/></r>";
    auto parser = Core::makeObject<Xml::DomParser>();
    ASSERT_TRUE(parser->parseInPlace(text));
    // Trees are compared by what they write, since two parsers have no nodes in common. The second
    // parse reads the same const text again.
    EXPECT_EQ(XmlTest::writtenDocument(*parser->getDocument()),
              XmlTest::writtenDocument(*XmlTest::parse(text)->getDocument()));
}

TEST(ParseInPlaceTest, AMalformedDocumentGivesFalseAndAnEmptyTree)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    // Where parseMemory throws with line and column, a fault in the structure gives just false
    // here. A caller who needs the place has to parse the text another way.
    EXPECT_FALSE(parser->parseInPlace("<r>\n<a></b></r>"));
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
    EXPECT_FALSE(parser->parseInPlace("<r a=\"1\" a=\"2\"/>"));  // found by the check after pugixml
}

TEST(ParseInPlaceTest, FaultsSeenBeforeTheBytesAreTouchedThrowAtOnce)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    // Refused characters and references throw, unlike the structural faults above, so callers have
    // to handle both an exception and a false result.
    EXPECT_THROW(parser->parseInPlace(std::string("<r>\x01</r>")), Xml::ParseException);
    EXPECT_THROW(parser->parseInPlace("<r>&#1;</r>"), Xml::ParseException);
    // The lone byte E9 would be malformed UTF-8, but the declaration names ISO-8859-1, so it is
    // converted and read back as the two bytes C3 A9. The parser is still usable after the two
    // exceptions.
    EXPECT_TRUE(parser->parseInPlace("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"));
    EXPECT_EQ(parser->getDocument()->getRootNode()->get_child_text()->contentUtf8(), "\xC3\xA9");
}

}  // namespace

namespace {

// A document of a few megabytes, chapters of sections of paragraphs with comments and text
// between, large enough that the checks after the parse split it over threads; `fault`
// stands in for paragraph `at` (counted over the whole book) or, for `betweenChapters`,
// after chapter `at`.
std::string largeDocument(std::string_view fault = {}, std::size_t at = 0, bool betweenChapters = false)
{
    // 40 chapters of 1000 paragraphs give 40000 places. The tables further down compute their
    // positions from these numbers, so change them together.
    constexpr std::size_t kChapters = 40, kParagraphs = 1000;
    std::string text = "<book>\n";
    for (std::size_t c = 0; c < kChapters; ++c) {
        text += "<chapter n=\"" + std::to_string(c) + "\"><!-- chapter -->\n<section>";
        for (std::size_t p = 0; p < kParagraphs; ++p) {
            // The book-wide index is c * 1000 + p, so 20517 is paragraph 517 of chapter 20. The
            // test for an empty fault matters because `at` defaults to 0, which would otherwise
            // drop the first paragraph from the plain document.
            if (!betweenChapters && !fault.empty() && c * kParagraphs + p == at)
                text += fault;
            else
                text += "<p a=\"1\" b=\"2\">Words &amp; more words, <i>some</i> set apart.</p>\n";
        }
        text += "</section>text between</chapter>\n";
        // Here `at` counts chapters, from 0 to 39.
        if (betweenChapters && c == at) text += fault;
    }
    return text + "</book>\n";
}

TEST(ParseInPlaceTest, OnSeveralThreadsALargeDocumentParsesToTheSameTree)
{
    const std::string text = largeDocument();
    auto split = Core::makeObject<Xml::DomParser>();
    ASSERT_TRUE(split->parseInPlace(text, false, 8));
    auto whole = Core::makeObject<Xml::DomParser>();
    // The parse on one thread is the reference for the one on eight; both get the same text.
    ASSERT_TRUE(whole->parseInPlace(text, false, 1));
    EXPECT_EQ(XmlTest::writtenDocument(*split->getDocument()), XmlTest::writtenDocument(*whole->getDocument()));
}

TEST(ParseInPlaceTest, OnSeveralThreadsAFaultIsFoundWhereverItLies)
{
    std::string deep;
    // Nests kMaxDepth elements. Those around them, three at a paragraph and one between chapters,
    // take the total past the limit.
    for (int i = 0; i < Xml::kMaxDepth; ++i) deep = "<d>" + deep + "</d>";
    const struct {
        const char* label;
        std::string fault;
    } faults[] = {
        {"duplicate attribute", "<p a=\"1\" a=\"2\">x</p>"},
        {"double hyphen in a comment", "<!-- a -- b -->"},
        {"nested too deep", deep},
    };
    // The first and last places and the ones between chapters try the edges, where a split into
    // parts could leave something out or check it in the wrong part.
    const struct {
        const char* label;
        std::size_t at;
        bool betweenChapters;
    } places[] = {
        {"first paragraph", 0, false},
        {"a middle paragraph", 20 * 1000 + 517, false},
        {"last paragraph", 40 * 1000 - 1, false},
        {"between chapters", 12, true},
        {"after the last chapter", 39, true},
    };
    for (const auto& fault : faults)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(fault.label) + ", " + place.label);
            auto parser = Core::makeObject<Xml::DomParser>();
            // These three faults lie in the structure, so the answer is false and not an
            // exception.
            EXPECT_FALSE(parser->parseInPlace(largeDocument(fault.fault, place.at, place.betweenChapters), false, 8));
            EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
        }
    // The text comes after </book>, outside the root, where a check of the root's subtree alone
    // would not see it.
    EXPECT_FALSE(Core::makeObject<Xml::DomParser>()->parseInPlace(largeDocument() + "text after the root", false, 8));
    // A reference XML refuses is found before the bytes are touched, in any part of the text.
    for (const auto& place : places) {
        SCOPED_TRACE(place.label);
        auto parser = Core::makeObject<Xml::DomParser>();
        EXPECT_THROW(parser->parseInPlace(largeDocument("<p>&#1;</p>", place.at, place.betweenChapters), false, 8),
                     Xml::ParseException);
    }
}

}  // namespace
