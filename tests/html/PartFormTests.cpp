// A part (markup whose marks stand for elements of a parsed tree, read where they lie) must
// render exactly as the same document given as text: every walk of the renderer sees an
// element taken whole in its mark's place.
#include "RenderFixture.h"

#include <core/io/MemoryStream.h>
#include <xml/Dom.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The document as a part: every element `depth` levels below the root (3: the flow's
// children) is taken whole, in document order, and its mark written in its place; but
// nothing inside a foreign object.
std::string renderAsPart(Xml::ElementView root, int depth)
{
    pugi::xml_document copy;
    copy.append_copy(pugi::xml_node(root.handle()));
    std::vector<Xml::ElementView> wholes;
    std::vector<pugi::xml_node> marked;
    // The same walk over the tree and its copy, which keep the same order.
    struct Step {
        pugi::xml_node original, copied;
        int level;
    };
    std::vector<Step> stack{{pugi::xml_node(root.handle()), copy.document_element(), 0}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.original.type() != pugi::node_element) continue;
        if (step.level == depth) {
            wholes.push_back(root.sameDocument(step.original.internal_object()));
            marked.push_back(step.copied);
            continue;
        }
        // A drawing or formula stays markup of the part as a whole, as the cut leaves it.
        if (std::string_view(step.original.name()) == "fo:instream-foreign-object") continue;
        for (pugi::xml_node o = step.original.last_child(), c = step.copied.last_child(); o;
             o = o.previous_sibling(), c = c.previous_sibling())
            stack.push_back({o, c, step.level + 1});
    }
    // As the cut does, an instruction of the copy that could be taken for a mark becomes a
    // comment; the elements taken whole keep theirs, which must stay instructions.
    std::vector<pugi::xml_node> lookalikes, open{copy.document_element()};
    while (!open.empty()) {
        const pugi::xml_node n = open.back();
        open.pop_back();
        if (n.type() == pugi::node_pi) lookalikes.push_back(n);
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) open.push_back(c);
    }
    for (pugi::xml_node n : lookalikes)
        if (std::string_view(n.name()) == HTML::kWholeElementTarget) {
            n.parent().insert_child_before(pugi::node_comment, n);
            n.parent().remove_child(n);
        }
    for (std::size_t i = 0; i < marked.size(); ++i) {
        pugi::xml_node mark = marked[i].parent().insert_child_before(pugi::node_pi, marked[i]);
        mark.set_name(std::string(HTML::kWholeElementTarget).c_str());
        mark.set_value(std::to_string(i).c_str());
        marked[i].parent().remove_child(marked[i]);
    }
    std::ostringstream markup;
    copy.save(markup, "", pugi::format_raw | pugi::format_no_declaration);
    auto out = Core::makeObject<Core::IO::MemoryStream>();
    HTML::HTMLEngine::generateHTML(markup.str(), wholes, 0, out, HTML::HtmlOuptSettings());
    return std::string(out->view());
}

TEST(PartForm, RendersAsTheSameDocumentGivenAsText)
{
    const char* const flows[] = {
        // Lists decide their element from every item's label: terms, ordinals, anything else.
        "<fo:list-block><fo:list-item><fo:list-item-label><fo:block>cat</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>a pet</fo:block></fo:list-item-body></fo:list-item>"
        "<fo:list-item><fo:list-item-label><fo:block>dog</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>another</fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
        "<fo:block><fo:list-block><fo:list-item><fo:list-item-label><fo:block>1.</fo:block></fo:list-item-label>"
        "<fo:list-item-body><fo:block>first</fo:block></fo:list-item-body></fo:list-item></fo:list-block></fo:block>",
        // A multi-switch shows its chosen case; a footnote's marker and body meet again.
        "<fo:block><fo:multi-switch><fo:multi-case><fo:block>hidden</fo:block></fo:multi-case>"
        "<fo:multi-case "
        "starting-state=\"show\"><fo:block>shown</fo:block></fo:multi-case></fo:multi-switch></fo:block>",
        "<fo:block>Text<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>The note.</fo:block>"
        "</fo:footnote-body></fo:footnote> goes on.</fo:block>",
        // A drawing inside its sentence; a page number citation, whose id stays a target.
        "<fo:block>See <fo:instream-foreign-object><svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"10\" "
        "height=\"10\"><svg:rect width=\"5\" "
        "height=\"5\"/></svg:svg></fo:instream-foreign-object>here.</fo:block>",
        "<fo:block id=\"top\">Page <fo:page-number-citation id=\"cited\" ref-id=\"top\"/>.</fo:block>"
        "<fo:block><fo:basic-link internal-destination=\"cited\">back</fo:basic-link></fo:block>",
        // Character data in pieces, and an instruction that looks like a mark.
        "<fo:block>one <![CDATA[<two>]]> three<?fo2epub-whole 0?> four</fo:block>",
        "<fo:block font-weight=\"bold\"><fo:block>Heading</fo:block><fo:block>Body <fo:inline>text</fo:inline>"
        "</fo:block></fo:block>",
    };
    for (const char* flow : flows) {
        const std::string fo = HtmlTest::documentOfFlow(flow);
        const std::string expected = HtmlTest::renderDocument(fo);
        Xml::DomParser parser;
        parser.parseMemory(fo);
        const Xml::ElementView root = parser.getDocument()->getRootNode()->view();
        for (int depth = 3; depth <= 6; ++depth)
            EXPECT_EQ(renderAsPart(root, depth), expected) << flow << "\nwith the elements at depth " << depth;
    }
}

// Outside a part, an instruction that looks like a mark is only an instruction.
TEST(PartForm, MarksMeanNothingInADocumentGivenAsText)
{
    EXPECT_EQ(
        HtmlTest::bodyOf(
            HtmlTest::renderDocument(HtmlTest::documentOfFlow("<fo:block>a<?fo2epub-whole 0?>b</fo:block>"))),
        HtmlTest::bodyOf(HtmlTest::renderDocument(HtmlTest::documentOfFlow("<fo:block>a<?other 0?>b</fo:block>"))));
}

}  // namespace
