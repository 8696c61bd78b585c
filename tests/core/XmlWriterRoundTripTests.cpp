// What the writer escapes must come back unchanged through a conforming parser.
#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace Core;
using namespace Core::IO;

std::string everyAsciiCharacter()
{
    std::string s = "\t\n\r";
    for (int c = 0x20; c < 0x7F; ++c) s += static_cast<char>(c);
    return s;
}

// The written document read back by pugixml, which must accept it.
::testing::AssertionResult readBack(const MemoryStream& stream, pugi::xml_document& document)
{
    // parse_ws_pcdata keeps text made only of white space, which the default flags would drop.
    // Those flags also turn a raw carriage return into a line feed, and white space in attributes
    // into spaces, so a character the writer failed to escape would come back changed.
    const pugi::xml_parse_result parsed =
        document.load_buffer(stream.view().data(), stream.view().size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (parsed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << parsed.description() << "\n" << stream.view();
}

TEST(XmlWriterRoundTrip, TextAndAttributesSurviveAParser)
{
    // The samples cover sequences that end a CDATA section, line ends a parser would normalise,
    // outer spaces, characters of two to four bytes, and text that already looks like markup.
    const std::string samples[] = {
        everyAsciiCharacter(),
        "]]>]]]>>]]",
        "\r\n line\r\rend\n",
        "  spaces  kept  ",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
        "<![CDATA[x]]> <!-- c --> &amp; &#38;",
    };
    for (int options : {0, XmlWriter::EscapeGreaterThan | XmlWriter::SelfCloseEmpty}) {
        for (const std::string& sample : samples) {
            auto stream = makeObject<MemoryStream>();
            auto writer = makeObject<XmlWriter>(stream.get(), Encoding::UTF8, options);
            writer->beginXml();
            writer->beginElement("root");
            // Attribute a takes the sample through String and b takes it as UTF-8, so both input
            // routes must give the same value.
            writer->addAttribute("a", String(sample));
            writer->addAttributeUtf8("b", sample);
            // Split the text so that sequences such as "]]>" straddle two calls.
            const std::size_t half = sample.size() / 2;
            // The cut must not fall inside a character. The sample with multi-byte characters has
            // 18 bytes and is cut at 9, just after the euro sign; "]]>]]]>>]]" is cut at 5,
            // between the brackets of its second "]]>".
            writer->addTextUtf8(std::string_view(sample).substr(0, half));
            writer->addText(String(sample.substr(half)));
            writer->endElement();

            pugi::xml_document document;
            ASSERT_TRUE(readBack(*stream, document));
            const pugi::xml_node root = document.child("root");
            EXPECT_EQ(std::string(root.attribute("a").value()), sample);
            EXPECT_EQ(std::string(root.attribute("b").value()), sample);
            EXPECT_EQ(std::string(root.text().get()), sample) << stream->view();
        }
    }
}

// Escaping steps over several plain bytes at a time: an escaped byte at any place among
// them, alone or with another close by, still comes back.
TEST(XmlWriterRoundTrip, EscapedBytesAnywhereInARunSurviveAParser)
{
    for (char special : std::string_view("&<>\"\r\t\n")) {
        // Twenty positions, with gaps on both sides of eight, shift the escaped bytes against any
        // block the writer may step over.
        for (std::size_t at = 0; at < 20; ++at) {
            for (std::size_t gap : {0, 1, 6, 7, 8, 9}) {
                std::string sample(24, 'x');
                sample[at] = special;
                // gap counts the plain bytes in between: at 3 with gap 6 puts the second escaped
                // byte at index 10. At 19 with gap 6 it would be index 26, beyond the 24 bytes, so
                // the special character stands alone.
                if (at + gap + 1 < sample.size()) sample[at + gap + 1] = '&';
                auto stream = makeObject<MemoryStream>();
                auto writer = makeObject<XmlWriter>(stream.get(), Encoding::UTF8,
                                                    XmlWriter::EscapeGreaterThan | XmlWriter::SelfCloseEmpty);
                writer->beginElement("root");
                writer->addAttributeUtf8("a", sample);
                writer->addTextUtf8(sample);
                writer->endElement();

                pugi::xml_document document;
                ASSERT_TRUE(readBack(*stream, document));
                const pugi::xml_node root = document.child("root");
                EXPECT_EQ(std::string(root.attribute("a").value()), sample) << stream->view();
                EXPECT_EQ(std::string(root.text().get()), sample) << stream->view();
            }
        }
    }
}

}  // namespace
