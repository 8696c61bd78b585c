// Writing the tree back: the same bytes for mixed content, white space included.
#include "XmlTestSupport.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>

#include <gtest/gtest.h>

namespace {

// Writes nodes and documents back out and compares bytes, then puts values XML refuses into a tree
// and expects the writer to throw. This block is spelled the way the writer spells things, with
// short tags for empty elements and '>' as a reference in text, since otherwise a correct result
// would differ from the input. It declares its own prefix, and the root around it does not; only
// the block is written and compared.
TEST(WriteTest, MixedContentRoundTripsByteForByte)
{
    const std::string block =
        "<fo:block xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" space-after=\"6pt\">  lead "
        "<fo:inline font-weight=\"bold\">bold</fo:inline>\n\t tail \xC2\xA0 <!-- note --><?keep this?>"
        "&lt;&amp;&gt; <fo:inline/><fo:block>  \n  </fo:block>   </fo:block>";
    auto parser = XmlTest::parse("<fo:root>" + block + "</fo:root>");
    Xml::Node* inner = XmlTest::rootOf(parser)->get_children()[0];
    EXPECT_EQ(XmlTest::written(*inner), block);
}

TEST(WriteTest, CharacterDataAndReferencesComeOutEscaped)
{
    // The line feed, tab and carriage return given as references come out as references again:
    // written raw, the next parse would turn the first two into spaces in the attribute and the
    // last into a line feed in the text. The CDATA section becomes ordinary escaped text, and
    // &#x20AC; becomes its three UTF-8 bytes.
    auto parser = XmlTest::parse("<a b=\"x&#10;y&#9;z\r\nw\"><![CDATA[1 < 2 & ]]>&#x20AC;&#13;</a>");
    Xml::Element* a = XmlTest::rootOf(parser);
    // A literal line break in an attribute reads as a space (XML 1.0 section 3.3.3).
    EXPECT_EQ(XmlTest::written(*a), "<a b=\"x&#10;y&#9;z w\">1 &lt; 2 &amp; \xE2\x82\xAC&#13;</a>");
}

TEST(WriteTest, TextNodeWritesItsText)
{
    auto parser = XmlTest::parse("<a>5 &gt; 3</a>");
    EXPECT_EQ(XmlTest::written(*XmlTest::rootOf(parser)->get_child_text()), "5 &gt; 3");
}

TEST(WriteTest, AttributeWritesItselfOntoTheOpenElement)
{
    auto parser = XmlTest::parse("<a id=\"c2\" fox:alt=\"&quot;q&quot;\"/>");
    auto stream = Core::makeObject<Core::IO::MemoryStream>();
    auto writer = Core::makeObject<Core::IO::XmlWriter>(stream.get(), Core::IO::Encoding::UTF8, 6);
    writer->beginElementUtf8("copy");
    // An attribute can be written only while the start tag is open, so this has to stand between
    // beginElementUtf8 and any content.
    for (Xml::Attribute* attribute : XmlTest::rootOf(parser)->get_attributes()) attribute->writeTo(writer);
    writer->endElement();
    EXPECT_EQ(stream->view(), "<copy id=\"c2\" fox:alt=\"&quot;q&quot;\"/>");
}

TEST(WriteTest, DocumentKeepsCommentsAndPIsAroundTheRoot)
{
    auto parser = XmlTest::parse("<?xml version='1.0' encoding='ISO-8859-1'?>\n<!--c-->\n<a>x</a>\n<?p d?>\n");
    // The declaration is written anew, with UTF-8 in place of the encoding that was read. White
    // space outside the root is not kept; the one line break comes with the declaration.
    EXPECT_EQ(XmlTest::writtenDocument(*parser->getDocument()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!--c--><a>x</a><?p d?>");
}

TEST(WriteTest, DocumentWritesOnlyUtf8)
{
    auto parser = XmlTest::parse("<a/>");
    auto stream = Core::makeObject<Core::IO::MemoryStream>();
    // The encoding's name is accepted in lower case too.
    EXPECT_NO_THROW(parser->getDocument()->writeToStream(stream, "utf-8"));
    // Refused with an exception, so that no caller takes UTF-8 bytes for the encoding asked for.
    EXPECT_THROW(parser->getDocument()->writeToStream(stream, "UTF-16"), Core::ArgumentException);
}

TEST(WriteTest, EmptyDocumentWritesTheDeclarationAlone)
{
    // Made without a parser: a fresh document has no root and can still be written.
    Xml::XmlDocument document;
    EXPECT_EQ(document.getRootNode(), nullptr);
    EXPECT_EQ(XmlTest::writtenDocument(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

}  // namespace

namespace {

// Whatever parses can be written, and what is written parses back to the same bytes.
const char* const kAcceptedDocuments[] = {
    "<a>]]> in text</a>",
    "<a b=\"\"><![CDATA[]]></a>",
    "<a>&#13;&#xD;\r\n\r</a>",
    "<a b='&#9;&#10;&#13;\"' c=\"'\"/>",
    "<a><!-- a - b --><?t d ?><![CDATA[]]]]><![CDATA[>]]></a>",
    "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;&undefined&#x41;</a>",
    "<x:a xmlns:x='u' x:b='1'><x:c/>  </x:a>",
    "<a>&lt;&gt;&amp;&apos;&quot;\xF0\x9F\x98\x80</a>",
};

TEST(WriteTest, AcceptedDocumentsWriteBackStably)
{
    for (const char* input : kAcceptedDocuments) {
        SCOPED_TRACE(input);
        auto parser = XmlTest::parse(input);
        std::string once = XmlTest::writtenDocument(*parser->getDocument());
        auto again = XmlTest::parse(once);
        // The first output is compared with the second and not with the input, because writing
        // changes the spelling: CDATA becomes escaped text and single quotes become double. After
        // one round nothing may change any more.
        EXPECT_EQ(XmlTest::writtenDocument(*again->getDocument()), once);
    }
}

}  // namespace

namespace {

TEST(WriteTest, SubtreesWithCommentsOrUnusualNamesOrRefusedValuesGoThroughTheWriter)
{
    auto parser = XmlTest::parse("<r><a x=\"1\"><!-- c --><?p d?><b/></a><\xC3\xA9 y=\"&gt;\"/></r>");
    Xml::Element* r = XmlTest::rootOf(parser);
    // In an attribute &gt; comes back as a plain '>', while in text it stays a reference.
    EXPECT_EQ(XmlTest::written(*r), "<r><a x=\"1\"><!-- c --><?p d?><b/></a><\xC3\xA9 y=\">\"/></r>");
    Xml::Element* b = static_cast<Xml::Element*>(r->get_children("a")[0]->get_children("b")[0]);
    // Setting the value succeeds; the refusal comes when the tree is written, even though b lies
    // two levels below the node being written.
    b->set_attribute("z", Core::String(std::string_view("\x01")));
    EXPECT_THROW(XmlTest::written(*r), Core::FormatException);
}

}  // namespace

namespace {

TEST(WriteTest, AValueEditedInPlaceIsCheckedAgain)
{
    // pugixml writes a value no longer than the old one into the parsed bytes.
    auto parser = XmlTest::parse("<r a=\"long value\"/>");
    Xml::Element* r = XmlTest::rootOf(parser);
    // One character in place of ten, so the new value fits where the old one was. That the parse
    // found those bytes in order says nothing about them now.
    r->set_attribute("a", Core::String(std::string_view("\x01")));
    EXPECT_THROW(XmlTest::written(*r), Core::FormatException);
}

}  // namespace

namespace {

TEST(WriteTest, AppendedMarkupIsWhatTheWriterWrites)
{
    // Three kinds of subtree: plain markup, one with a comment and a processing instruction, and
    // one with a name outside ASCII and a CDATA section. Each must come out the same by both
    // routes.
    for (const char* element :
         {"<fo:block xmlns:fo=\"urn:fo\" a=\"&quot;\">x &lt; <fo:inline/> ]]&gt;</fo:block>",
          "<a x=\"1\"><!-- c --><?p d?><b/></a>", "<\xC3\xA9 y=\"&gt;\"><![CDATA[1 < 2]]></\xC3\xA9>"}) {
        SCOPED_TRACE(element);
        auto parser = XmlTest::parse(std::string("<w>") + element + "</w>");
        Xml::Node* child = XmlTest::rootOf(parser)->get_children()[0];
        // Text already in the string shows that appendMarkup adds to it and does not start over.
        std::string out = "kept";
        XmlTest::rootOf(parser)->view().firstChild().appendMarkup(out);
        EXPECT_EQ(out, "kept" + XmlTest::written(*child));
    }
    auto parser = XmlTest::parse("<w><a><!-- c --><b/></a></w>");
    auto* b = static_cast<Xml::Element*>(XmlTest::rootOf(parser)->get_children("a")[0]->get_children("b")[0]);
    b->set_attribute("z", Core::String(std::string_view("\x01")));
    std::string out;
    // appendMarkup refuses the same value with the same exception as the writer, here too for an
    // element below the one asked for.
    EXPECT_THROW(XmlTest::rootOf(parser)->view().firstChild().appendMarkup(out), Core::FormatException);
}

}  // namespace
