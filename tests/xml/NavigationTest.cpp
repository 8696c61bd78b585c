// Reading the tree: children by local name, kinds, names, attributes, and wrappers that stay put.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Core::String;

// Parses small documents and checks what the tree hands back, first through wrapper pointers, then
// through views that need no wrapper. The tests share no state but this text, and some address the
// root's children by index: 0 fo:page-sequence, 1 a space, 2 x:page-sequence, 3 the comment, 4 the
// plain page-sequence, 5 fo:other, 6 the processing instruction, 7 the CDATA section, 8 "tail".
// Even a space added between two pieces shifts those indexes. Both prefixes name one URI, while
// the unprefixed element has no namespace.
const char* const kBook =
    "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:x=\"http://www.w3.org/1999/XSL/Format\">"
    "<fo:page-sequence id=\"one\"/> <x:page-sequence/><!-- c --><page-sequence/><fo:other/>"
    "<?pi data?><![CDATA[cd]]>tail</fo:root>";

TEST(NavigationTest, ChildrenByLocalNameWhateverThePrefix)
{
    auto parser = XmlTest::parse(kBook);
    // The one-argument lookup compares local names alone, so the third match is found although it
    // lies in no namespace.
    Xml::NodeList sequences = XmlTest::rootOf(parser)->get_children("page-sequence");
    EXPECT_EQ(XmlTest::names(sequences), "fo:page-sequence x:page-sequence page-sequence");
    EXPECT_TRUE(XmlTest::rootOf(parser)->get_children("missing").empty());
}

TEST(NavigationTest, AllChildrenOfEveryKindButAttributes)
{
    auto parser = XmlTest::parse(kBook);
    Xml::NodeList children = XmlTest::rootOf(parser)->get_children();
    // An ASSERT, because the lines below index up to 8 and must not run on a shorter list.
    ASSERT_EQ(children.size(), 9u);
    EXPECT_TRUE(children[0]->is_element());
    EXPECT_TRUE(children[1]->is_text());  // white space between elements is kept
    EXPECT_EQ(static_cast<Xml::ContentNode*>(children[1])->contentUtf8(), " ");
    EXPECT_FALSE(children[3]->is_element());
    EXPECT_FALSE(children[3]->is_text());  // the comment
    EXPECT_EQ(static_cast<Xml::ContentNode*>(children[3])->get_content(), String(" c "));
    // A processing instruction's name is its target; "data" is its content.
    EXPECT_EQ(children[6]->get_name(), String("pi"));
    EXPECT_TRUE(children[7]->is_text());  // CDATA
    EXPECT_EQ(static_cast<Xml::ContentNode*>(children[8])->contentUtf8(), "tail");
}

TEST(NavigationTest, NamesPrefixesAndParents)
{
    auto parser = XmlTest::parse(kBook);
    Xml::Element* root = XmlTest::rootOf(parser);
    EXPECT_EQ(root->get_name(), String("root"));
    EXPECT_EQ(root->get_namespace_prefix(), String("fo"));
    EXPECT_EQ(root->qualifiedNameUtf8(), "fo:root");
    EXPECT_EQ(root->localNameUtf8(), "root");
    // The root's parent is null and not some node for the document, so a walk upwards can stop at
    // null.
    EXPECT_EQ(root->get_parent(), nullptr);
    Xml::Node* last = root->get_children().back();
    EXPECT_EQ(last->get_parent(), root);
    // Index 2 counts within the filtered list (fo, x, unprefixed), not among the nine children,
    // where this element is number 4.
    Xml::Node* plain = root->get_children("page-sequence")[2];
    EXPECT_EQ(plain->get_namespace_prefix(), String());
}

TEST(NavigationTest, AttributesAreLookedUpByExactUnprefixedName)
{
    auto parser = XmlTest::parse(
        "<a xmlns:q=\"urn:q\" xml:id=\"x1\" q:id=\"q1\" id=\"plain\" xml:lang=\"de\"><b xml:id=\"only\"/></a>");
    Xml::Element* a = XmlTest::rootOf(parser);
    // xml:id and q:id both stand before the plain id, so a lookup that took the first matching
    // local name would give "x1" here.
    ASSERT_NE(a->get_attribute("id"), nullptr);
    EXPECT_EQ(a->get_attribute("id")->get_value(), String("plain"));
    // With one argument the name is compared as written, prefix included; that is how a prefixed
    // attribute is reached without its URI.
    EXPECT_EQ(a->get_attribute("xml:lang")->get_value(), String("de"));
    auto* b = static_cast<Xml::Element*>(a->get_children("b")[0]);
    // b carries nothing but xml:id, so the three ways to ask for "id" show their answers for a
    // missing attribute: null, false and an empty string.
    EXPECT_EQ(b->get_attribute("id"), nullptr);
    EXPECT_FALSE(b->hasAttribute("id"));
    EXPECT_EQ(b->attributeUtf8("id"), "");
    // A namespace picks the attribute by its namespace, whatever the prefix.
    EXPECT_EQ(b->get_attribute("id", "http://www.w3.org/XML/1998/namespace")->get_value(), String("only"));
    EXPECT_EQ(a->get_attribute("id", "urn:q")->get_value(), String("q1"));
    EXPECT_EQ(a->get_attribute("id", "urn:other"), nullptr);
}

TEST(NavigationTest, AttributeListKeepsOrderAndDeclarations)
{
    auto parser = XmlTest::parse("<a xmlns=\"urn:d\" xmlns:fo=\"urn:fo\" z=\"1\" a=\"2\"/>");
    Xml::AttributeList attributes = XmlTest::rootOf(parser)->get_attributes();
    // Two namespace declarations and two ordinary attributes make four: declarations are kept in
    // the list, in document order.
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0]->get_name(), String("xmlns"));
    EXPECT_EQ(attributes[1]->get_name(), String("xmlns:fo"));
    EXPECT_EQ(attributes[1]->valueUtf8(), "urn:fo");
    EXPECT_EQ(attributes[2]->nameUtf8(), "z");
    EXPECT_EQ(attributes[3]->get_value(), String("2"));
    // An attribute seen as a node: its owner is the parent, it has no children.
    EXPECT_EQ(attributes[1]->get_parent(), XmlTest::rootOf(parser));
    EXPECT_FALSE(attributes[1]->is_element());
    EXPECT_TRUE(attributes[1]->get_children().empty());
    // Through an Attribute pointer get_name gives "xmlns:fo", through a Node pointer "fo". The
    // pointer's static type picks the answer, so dropping the cast would change what is tested.
    EXPECT_EQ(static_cast<Xml::Node*>(attributes[1])->get_name(), String("fo"));
}

TEST(NavigationTest, ChildTextIsTheFirstCharacterData)
{
    auto parser = XmlTest::parse("<a><b/>first<![CDATA[second]]></a>");
    Xml::Element* a = XmlTest::rootOf(parser);
    ASSERT_NE(a->get_child_text(), nullptr);
    // The element b before the text is passed over, and the CDATA section after it is not joined
    // on: the result is "first", not "firstsecond".
    EXPECT_EQ(a->get_child_text()->get_content(), String("first"));
    EXPECT_EQ(static_cast<Xml::Element*>(a->get_children("b")[0])->get_child_text(), nullptr);
}

TEST(NavigationTest, WrappersAreMadeOnceAndStayPut)
{
    std::string xml = "<r>";
    for (int i = 0; i < 5000; ++i) xml += "<e a='1'>t</e>";
    xml += "</r>";
    auto parser = XmlTest::parse(xml);
    Xml::Element* root = XmlTest::rootOf(parser);
    EXPECT_EQ(parser->getDocument()->getRootNode(), root);
    // These pointers are kept across all the calls below; the checks at the end compare addresses,
    // not content.
    Xml::NodeList first = root->get_children();
    Xml::Element* e = static_cast<Xml::Element*>(first[0]);
    Xml::Attribute* a = e->get_attribute("a");
    // Wrapping thousands more nodes grows the arena; the earlier pointers must not move.
    for (Xml::Node* child : first) {
        // The results of both calls are thrown away: they run so that wrappers get made for 5000
        // attributes and 5000 text nodes.
        static_cast<Xml::Element*>(child)->get_attributes();
        child->get_children();
    }
    EXPECT_EQ(root->get_children(), first);
    EXPECT_EQ(e->get_attributes()[0], a);
    EXPECT_EQ(e->get_attribute("a"), a);
    // The same text node reached by two routes has to come back as one wrapper, or comparing nodes
    // by pointer would fail.
    EXPECT_EQ(e->get_child_text(), e->get_children()[0]);
    EXPECT_EQ(e->get_children()[0]->get_parent(), e);
}

}  // namespace

TEST(NavigationTest, ElementViewsSkipOtherNodesAndWrapOnlyWhenAsked)
{
    auto parser = XmlTest::parse("<r><a id=\"1\">t<b/><!-- c --></a> <c/></r>");
    Xml::Element* root = XmlTest::rootOf(parser);
    Xml::ElementView a = root->view().firstChildElement();
    EXPECT_EQ(a.localNameUtf8(), "a");
    EXPECT_EQ(a.attributeUtf8("id"), "1");
    EXPECT_EQ(a.attributeUtf8("missing"), "");
    EXPECT_EQ(a.firstChildElement().localNameUtf8(), "b");
    // After b only a comment follows, which an element view skips; running out of siblings gives a
    // view that tests false.
    EXPECT_FALSE(a.firstChildElement().nextSiblingElement());
    // The white space between a and c is a text node and is skipped as well.
    EXPECT_EQ(a.nextSiblingElement().localNameUtf8(), "c");
    EXPECT_EQ(a.parent().element(), root);
    EXPECT_FALSE(root->view().parent());
    // A wrapper asked for through a view is the very one the child list holds, so both ways of
    // reading can be mixed.
    EXPECT_EQ(a.element(), root->get_children("a")[0]);
}

TEST(NavigationTest, NodeViewsSeeEveryKindOfChild)
{
    auto parser = XmlTest::parse("<r>t<a/><!-- c --></r>");
    Xml::ElementView r = XmlTest::rootOf(parser)->view();
    Xml::NodeView text = r.firstChild();
    ASSERT_TRUE(text.isText());
    EXPECT_EQ(text.contentUtf8(), "t");
    // Asking a text node for its element view is allowed and gives one that tests false.
    EXPECT_FALSE(text.element());
    Xml::NodeView a = text.nextSibling();
    ASSERT_TRUE(a.isElement());
    EXPECT_EQ(a.element().existingElement(), nullptr) << "no wrapper until one is asked for";
    // Two steps: the node view's element() gives an element view, and that view's element() makes
    // the wrapper. The null check above has to come first, since from here on existingElement()
    // finds it.
    Xml::Element* wrapper = a.element().element();
    EXPECT_EQ(a.element().existingElement(), wrapper);
    Xml::NodeView comment = a.nextSibling();
    EXPECT_FALSE(comment.isElement());
    EXPECT_FALSE(comment.isText());
    EXPECT_FALSE(comment.nextSibling());
}

TEST(NavigationTest, DescendantsByNameComeInDocumentOrderOnAnyNumberOfThreads)
{
    // Megabytes, so that several threads search it in parts: the elements named g at every
    // depth, one of them large, and those inside a g, which are not found.
    std::string text = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">";
    std::string expected;
    int count = 0;
    // Builds one g that must be found and notes its number in expected. Numbers follow the order
    // of the calls, so expected matches document order only while each result is appended to text
    // at once and calls are not nested. In all 323 are made: the first, 8 in each of 40 chapters,
    // the large one and the last.
    auto g = [&](const std::string& inside) {
        const std::string n = std::to_string(count++);
        expected += (expected.empty() ? "" : " ") + n;
        return "<fo:g n=\"" + n + "\">" + inside + "</fo:g>";
    };
    text += g("");
    for (int chapter = 0; chapter < 40; ++chapter) {
        text += "<chapter><section>";
        for (int p = 0; p < 600; ++p) {
            text += "<p>Words and more words, set in a line of their own.</p>\n";
            // True for p = 0, 97, ... 582, seven times a chapter. In chapter 5 each of them holds
            // another g, written by hand so that it is not counted in expected.
            if (p % 97 == 0) text += "<p>" + g(chapter == 5 ? "<fo:g n=\"inside\"/>" : "") + "</p>";
        }
        text += "</section>";
        if (chapter == 20) {
            std::string inside;
            // Also written by hand. Were the search to go down into a found g, "inside" would turn
            // up 20000 times in found.
            for (int i = 0; i < 20000; ++i) inside += "<fo:g n=\"inside\"/><p>filler words</p>";
            text += g(inside);
        }
        text += g("") + "</chapter>";
    }
    text += g("") + "</fo:root>";

    auto parser = XmlTest::parse(text);
    // One thread gives the plain search, eight the split one; both read the same tree and must
    // give the same list in the same order.
    for (unsigned threads : {1u, 8u}) {
        SCOPED_TRACE(threads);
        std::string found;
        for (Xml::ElementView element : XmlTest::rootOf(parser)->view().descendantsNamed("g", threads))
            found += (found.empty() ? "" : " ") + std::string(element.attributeUtf8("n"));
        EXPECT_EQ(found, expected);
    }
}
