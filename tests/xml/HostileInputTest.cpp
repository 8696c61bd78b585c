// Inputs built to exhaust the stack, the memory or the file system end in a clear error or
// parse harmlessly.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth)
{
    std::string xml;
    // Each level takes seven bytes, three for the start tag and four for the end tag.
    xml.reserve(static_cast<std::size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i) xml += "<a>";
    xml += "x";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

class DepthTest : public testing::TestWithParam<int> {};

TEST_P(DepthTest, RefusesOnlyDocumentsDeeperThanTheLimit)
{
    int depth = GetParam();
    std::string xml = nested(depth);
    // The markup has no spaces, attributes or declaration, so the written tree can be compared
    // with the input byte for byte.
    if (depth <= Xml::kMaxDepth) {
        auto parser = XmlTest::parse(xml);
        // Writing the whole tree back walks it without recursion.
        EXPECT_EQ(XmlTest::written(*XmlTest::rootOf(parser)), xml);
        return;
    }
    try {
        XmlTest::parse(xml);
        FAIL() << "parsed without error";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.reason(), "elements nested deeper than 1024 levels");
        EXPECT_EQ(e.line(), 1u);
        // Each start tag is three columns wide and 1024 of them are accepted, so the refused one
        // starts at 1024 * 3 + 1 = 3073.
        EXPECT_EQ(e.column(), static_cast<std::size_t>(Xml::kMaxDepth) * 3 + 1);  // the 1025th start tag
    }
}

// 1024 and 1025 sit on either side of the limit; 200000 is deep enough to strain a parser that
// recurses per level.
INSTANTIATE_TEST_SUITE_P(Levels, DepthTest, testing::Values(1000, 1024, 1025, 200000));

// Each of the nine entities refers ten times to the one before, so expanding lol9 would give 10^9
// copies of "lol", about 3 GB. The references must stay as literal text instead.
TEST(HostileInputTest, EntityBombIsNeverExpanded)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        std::string previous = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
        xml += " <!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) xml += "&" + previous + ";";
        xml += "\">\n";
    }
    xml += "]>\n<lolz a=\"&lol9;\">&lol9;</lolz>";
    auto parser = XmlTest::parse(xml);
    Xml::Element* root = XmlTest::rootOf(parser);
    EXPECT_EQ(root->get_child_text()->contentUtf8(), "&lol9;");
    EXPECT_EQ(root->attributeUtf8("a"), "&lol9;");
}

TEST(HostileInputTest, ExternalEntitiesAreNeverLoaded)
{
    const std::string xml = "<!DOCTYPE a [\n"
                            "  <!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n"
                            "  <!ENTITY % remote SYSTEM \"file:///etc/hostname\"> %remote;\n"
                            "]>\n"
                            "<a b=\"&xxe;\">&xxe;</a>";
    auto parser = XmlTest::parse(xml);
    std::string out = XmlTest::writtenDocument(*parser->getDocument());
    // "root:" is how /etc/passwd usually begins an entry, so finding it would mean the file was
    // read. The next check shows that the reference itself survives, its ampersand escaped on
    // writing.
    EXPECT_EQ(out.find("root:"), std::string::npos);
    EXPECT_NE(out.find("<a b=\"&amp;xxe;\">&amp;xxe;</a>"), std::string::npos) << out;
}

TEST(HostileInputTest, HugeAttributeValueIsKeptWhole)
{
    // 20 MiB, or 20971520 bytes, in a single value.
    const std::size_t size = 20u << 20;
    std::string xml = "<a v=\"" + std::string(size, 'x') + "\"/>";
    auto parser = XmlTest::parse(xml);
    EXPECT_EQ(XmlTest::rootOf(parser)->attributeUtf8("v").size(), size);
}

TEST(HostileInputTest, DuplicateAmongManyAttributesIsFound)
{
    std::string xml = "<a";
    for (int i = 0; i < 40; ++i) xml += " n" + std::to_string(i) + "='1'";
    // Forty distinct names must pass first, so that the later error can come from the repeats
    // alone.
    EXPECT_NO_THROW(XmlTest::parse(xml + "/>"));
    // The size is the offset of the space added next, so one more is the offset of the repeated
    // n7. Columns count from 1, hence the second + 1 in the check. n7 is repeated before n3, and
    // the first repeat in reading order is the one reported.
    std::size_t repeatAt = xml.size() + 1;
    xml += " n7='again' n3='again'/>";
    try {
        XmlTest::parse(xml);
        FAIL() << "parsed without error";
    } catch (const Xml::ParseException& e) {
        EXPECT_EQ(e.reason(), "duplicate attribute 'n7'");
        EXPECT_EQ(e.column(), repeatAt + 1);
    }
}

TEST(HostileInputTest, UndeclaredPrefixesAreKeptAsWritten)
{
    // No prefix here is declared. The element name is still split at the colon, and children are
    // found by the local name, while the attribute is looked up by its full written name.
    auto parser = XmlTest::parse("<x:a y:b='1'><z:c/></x:a>");
    Xml::Element* root = XmlTest::rootOf(parser);
    EXPECT_EQ(root->get_name(), Core::String("a"));
    EXPECT_EQ(root->get_namespace_prefix(), Core::String("x"));
    EXPECT_EQ(root->attributeUtf8("y:b"), "1");
    EXPECT_EQ(root->get_children("c").size(), 1u);
}

}  // namespace
