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
    std::size_t read(void* destination, std::size_t count) override
    {
        std::size_t n = std::min({count, bytes_.size() - position_, std::size_t{3}});
        std::memcpy(destination, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    void write(const void*, std::size_t) override { throw Core::IOException("read only"); }
    std::uint64_t length() override { return bytes_.size(); }
    void seek(std::int64_t position, Core::IO::SeekOrigin) override { position_ = static_cast<std::size_t>(position); }
    std::uint64_t position() override { return position_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

TEST(ParseStreamTest, MemoryStreamFromItsPosition)
{
    auto stream = Core::makeObject<Core::IO::MemoryStream>(std::string_view("junk<a>x</a>"));
    stream->seek(4, Core::IO::SeekOrigin::Begin);
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseStream(stream);
    EXPECT_EQ(XmlTest::rootOf(parser)->get_child_text()->contentUtf8(), "x");
    EXPECT_EQ(stream->position(), stream->length());
}

TEST(ParseStreamTest, OtherStreamsAreReadToTheEnd)
{
    std::string xml = "<a>";
    for (int i = 0; i < 30000; ++i) xml += "<b>" + std::to_string(i) + "</b>";
    xml += "</a>";
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseStream(Core::makeObject<TrickleStream>(xml));
    Xml::NodeList children = XmlTest::rootOf(parser)->get_children("b");
    ASSERT_EQ(children.size(), 30000u);
    EXPECT_EQ(static_cast<Xml::Element*>(children.back())->get_child_text()->contentUtf8(), "29999");
}

TEST(ParseStreamTest, EmptyStreamGivesNoRoot)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseStream(Core::makeObject<Core::IO::MemoryStream>());
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

TEST(ParseStreamTest, ParsingAgainReplacesTheDocument)
{
    auto parser = XmlTest::parse("<first/>");
    parser->parseMemory("<second/>");
    EXPECT_EQ(XmlTest::rootOf(parser)->get_name(), Core::String("second"));
    EXPECT_THROW(parser->parseMemory("<broken>"), Xml::ParseException);
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
}

}  // namespace

namespace {

TEST(ParseInPlaceTest, AWellFormedDocumentIsTheSameAsParsedFromACopy)
{
    const std::string text = "\xEF\xBB\xBF<r a=\"x &amp; y\">t&lt;<b/></r>";
    auto parser = Core::makeObject<Xml::DomParser>();
    ASSERT_TRUE(parser->parseInPlace(text));
    EXPECT_EQ(XmlTest::writtenDocument(*parser->getDocument()),
              XmlTest::writtenDocument(*XmlTest::parse(text)->getDocument()));
}

TEST(ParseInPlaceTest, AMalformedDocumentGivesFalseAndAnEmptyTree)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    EXPECT_FALSE(parser->parseInPlace("<r>\n<a></b></r>"));
    EXPECT_EQ(parser->getDocument()->getRootNode(), nullptr);
    EXPECT_FALSE(parser->parseInPlace("<r a=\"1\" a=\"2\"/>"));  // found by the check after pugixml
}

TEST(ParseInPlaceTest, FaultsSeenBeforeTheBytesAreTouchedThrowAtOnce)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    EXPECT_THROW(parser->parseInPlace(std::string("<r>\x01</r>")), Xml::ParseException);
    EXPECT_THROW(parser->parseInPlace("<r>&#1;</r>"), Xml::ParseException);
    EXPECT_TRUE(parser->parseInPlace("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"));
    EXPECT_EQ(parser->getDocument()->getRootNode()->get_child_text()->contentUtf8(), "\xC3\xA9");
}

}  // namespace
