// Edits made through set_attribute show in every later read and write.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Core::String;

TEST(EditTest, SetAttributeReplacesInPlaceAndKeepsOrder)
{
    auto parser = XmlTest::parse("<a src=\"old.png\" id=\"i\"/>");
    Xml::Element* a = XmlTest::rootOf(parser);
    // Held across the edit to show that the attribute object is reused: the old pointer stays
    // valid and reads the new value.
    Xml::Attribute* before = a->get_attribute("src");
    Xml::Attribute* after = a->set_attribute("src", "data:image/png;base64,AAAA");
    EXPECT_EQ(after, before);
    EXPECT_EQ(before->get_value(), String("data:image/png;base64,AAAA"));
    EXPECT_EQ(a->attributeUtf8("src"), "data:image/png;base64,AAAA");
    EXPECT_EQ(XmlTest::written(*a), "<a src=\"data:image/png;base64,AAAA\" id=\"i\"/>");
}

TEST(EditTest, SetAttributeAppendsWhenAbsent)
{
    // xml:id must not be taken for id, so the call below adds a second attribute after it. In the
    // written value < and & are escaped while > stays as it is.
    auto parser = XmlTest::parse("<a xml:id=\"x\"/>");
    Xml::Element* a = XmlTest::rootOf(parser);
    Xml::Attribute* id = a->set_attribute("id", "plain \u00E9 <&>");
    EXPECT_EQ(a->get_attribute("id"), id);
    EXPECT_EQ(XmlTest::written(*a), "<a xml:id=\"x\" id=\"plain \xC3\xA9 &lt;&amp;>\"/>");
    EXPECT_EQ(XmlTest::writtenDocument(*parser->getDocument()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<a xml:id=\"x\" id=\"plain \xC3\xA9 &lt;&amp;>\"/>");
}

TEST(EditTest, SetAttributeInANamespaceUsesItsPrefix)
{
    // Three cases in one tree: on a the namespace finds the existing fox:alt and replaces its
    // value; on b the prefix comes from the parent's declaration; urn:new has no prefix in scope,
    // so ns1 is made up and declared on b itself.
    auto parser = XmlTest::parse("<a xmlns:fox=\"urn:fox\" fox:alt=\"1\"><b/></a>");
    Xml::Element* a = XmlTest::rootOf(parser);
    a->set_attribute("alt", "2", "urn:fox");
    auto* b = static_cast<Xml::Element*>(a->get_children("b")[0]);
    b->set_attribute("alt", "3", "urn:fox");
    b->set_attribute("other", "4", "urn:new");
    EXPECT_EQ(XmlTest::written(*a),
              "<a xmlns:fox=\"urn:fox\" fox:alt=\"2\"><b fox:alt=\"3\" xmlns:ns1=\"urn:new\" ns1:other=\"4\"/></a>");
}

}  // namespace

// A walk for a name may be skipped when the parsed bytes lack it: also in place, also after a
// conversion from UTF-16; never once the tree was edited.
TEST(EditTest, MayHoldTellsWhatTheParsedBytesLackUntilAnEdit)
{
    const std::string markup = "<fo:root xmlns:fo=\"urn:fo\"><fo:external-graphic src=\"a.png\"/>text</fo:root>";
    // The little-endian byte-order mark. The markup is pure ASCII, so a zero byte after each
    // character is enough to make it UTF-16.
    std::string utf16 = "\xFF\xFE";
    for (char c : markup) utf16 += std::string{c, '\0'};
    for (const std::string& bytes : {markup, utf16}) {
        Xml::DomParser parser;
        parser.parseMemory(bytes);
        Xml::XmlDocument& document = *parser.getDocument();
        EXPECT_TRUE(document.mayHold("external-graphic"));
        EXPECT_FALSE(document.mayHold("inline-container"));
    }
    Xml::DomParser inPlace;
    ASSERT_TRUE(inPlace.parseInPlace("<a><b>c</b></a>"));
    EXPECT_TRUE(inPlace.getDocument()->mayHold("b"));
    EXPECT_FALSE(inPlace.getDocument()->mayHold("external-graphic"));
    // After an edit the parsed bytes no longer describe the tree. A false answer could then make a
    // caller skip a walk it needs, so the answer turns true, although no element of that name
    // exists here.
    inPlace.getDocument()->getRootNode()->set_attribute("src", "external-graphic");
    EXPECT_TRUE(inPlace.getDocument()->mayHold("external-graphic"));
}
