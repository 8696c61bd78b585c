// Random nestings of formatting objects, legal or not: the XHTML must keep XHTML 1.1's
// content model and unique NCName ids, and keep every character of the flow text.
#include "RenderFixture.h"

#include <html/HTMLEngine.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace HtmlTest;

namespace {

// Generates random flows of formatting objects, renders them and checks the XHTML against
// structural rules. randomFlow writes a well-formed fragment from the two tables below while
// ignoring which objects may contain which, so illegal nestings are common. The test wraps the
// fragment in a document, renders it, and passes the result to contentModelBreach, which returns a
// description of the first violation or an empty string. A separate comparison of input and output
// then looks for lost text. One seeded generator drives the whole run, so the sequence of
// documents is repeatable.
const char* const kObjects[] = {
    "block",
    "block",
    "inline",
    "inline",
    "wrapper",
    "basic-link",
    "list-block",
    "list-item",
    "list-item-label",
    "list-item-body",
    "table",
    "table-body",
    "table-header",
    "table-footer",
    "table-row",
    "table-cell",
    "table-column",
    "footnote",
    "footnote-body",
    "float",
    "block-container",
    "inline-container",
    "bidi-override",
    "table-and-caption",
    "table-caption",
    "leader",
    "character",
    "page-number-citation",
    "marker",
    "multi-switch",
    "multi-case",
    "external-graphic",
    "page-number",
    "retrieve-marker",
    "change-bar-begin",
};

// Each entry starts with a space so that it can be appended straight after the element name. The
// ids provoke trouble: i1 and i2 recur within a document, "9 x" is not a valid name, and a link to
// i1 may have no target. The empty entries leave some elements with fewer attributes.
const char* const kAttributes[] = {
    " font-weight=\"bold\"",
    " start-indent=\"2em\"",
    " space-before=\"6pt\"",
    " id=\"i1\"",
    " id=\"i2\"",
    " id=\"9 x\"",
    " internal-destination=\"i1\"",
    " external-destination=\"url(http://x.example/)\"",
    " float=\"start\"",
    " number-columns-spanned=\"2\"",
    " starts-row=\"true\"",
    " ends-row=\"true\"",
    " linefeed-treatment=\"preserve\"",
    " white-space-collapse=\"false\"",
    " character=\"*\"",
    " leader-pattern=\"rule\"",
    " border=\"1pt solid red\"",
    " xml:lang=\"de\"",
    " starting-state=\"show\"",
    " white-space-treatment=\"preserve\"",
    " linefeed-treatment=\"ignore\"",
    " caption-side=\"after\"",
    " column-number=\"3\"",
    " number-rows-spanned=\"2\"",
    " id=\"fn-1\"",
    " baseline-shift=\"super\"",
    " direction=\"rtl\"",
    " break-before=\"page\"",
    " src=\"url(x.png)\"",
    "",
    "",
    "",
};

// A random walk over a stack of open elements, which guarantees matching tags whatever is drawn.
std::string randomFlow(std::mt19937& random)
{
    std::string out;
    std::vector<std::string> open;
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int step = 0; step < 120; ++step) {
        // Four draws in ten open an element, three write text and three close one. At depth 12 the
        // opening draws fall through to the text branch, and a closing draw with nothing open does
        // nothing.
        std::size_t action = pick(10);
        if (action < 4 && open.size() < 12) {
            std::string name = kObjects[pick(std::size(kObjects))];
            // Two different attributes: XML allows each name once.
            std::size_t first = pick(std::size(kAttributes)), second = pick(std::size(kAttributes));
            std::string_view a = kAttributes[first], b = kAttributes[second];
            // Compares the parts before '=', so id="i1" with id="i2" keeps only the first. A
            // repeated attribute would make the input ill-formed and test nothing but the XML
            // parser.
            if (a.substr(0, a.find('=')) == b.substr(0, b.find('='))) b = "";
            out += "<fo:" + name + std::string(a) + std::string(b);
            // These objects are written as empty elements and are not pushed, so they get no
            // content and no end tag.
            if (name == "character" || name == "leader" || name == "page-number-citation" || name == "table-column" ||
                name == "external-graphic" || name == "page-number" || name == "retrieve-marker" ||
                name == "change-bar-begin") {
                out += "/>";
            } else {
                out += ">";
                open.push_back(name);
            }
        } else if (action < 7) {
            // The markup characters are already escaped, because the words go into the XML as they
            // are. Entries of white space alone exercise collapsing and text between structural
            // elements.
            static const char* const words[] = {"alpha ", "beta",           " gamma\n", "&amp;", "\t",
                                                " ",      "\u00e9t\u00e9 ", "x&lt;y",   "\n\n"};
            out += words[pick(std::size(words))];
        } else if (!open.empty()) {
            out += "</fo:" + open.back() + ">";
            open.pop_back();
        }
    }
    // Closes what the walk left open, innermost first, so the fragment is well-formed.
    while (!open.empty()) {
        out += "</fo:" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

// The length test limits headings to h1 to h6 and is checked before the characters are read. "hr"
// also has two letters starting with h, but it fails the digit range and is listed by name.
bool isBlock(std::string_view n)
{
    return n == "div" || n == "p" || n == "table" || n == "ul" || n == "ol" || n == "hr" ||
           (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6');
}
bool takesBlocks(std::string_view n) { return n == "body" || n == "div" || n == "li" || n == "td" || n == "th"; }

// The first breach of the rules epubcheck applies to XHTML 1.1, or "".
std::string contentModelBreach(const std::string& xhtml)
{
    // By default pugixml drops text nodes made only of white space, so line breaks between table
    // rows do not count as text there.
    pugi::xml_document doc;
    if (!doc.load_string(xhtml.c_str())) return "not well-formed";
    std::set<std::string> ids;
    std::vector<std::string> links;
    // An explicit stack instead of recursion, starting at body, so the head is not checked.
    std::vector<pugi::xml_node> stack{doc.document_element().child("body")};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        std::string_view parent = n.parent().name();
        if (n.type() == pugi::node_pcdata) {
            if (parent == "body" || parent == "table" || parent == "tbody" || parent == "tr" || parent == "ul" ||
                parent == "ol")
                return "text in " + std::string(parent);
            continue;
        }
        if (n.type() != pugi::node_element) continue;
        std::string_view name = n.name();
        if (isBlock(name) && !takesBlocks(parent) && std::string_view(n.name()) != "body")
            return std::string(name) + " in " + std::string(parent);
        if (!isBlock(name) && name != "body" && parent == "body") return std::string(name) + " in body";
        if (name == "a") {
            // All ancestors are examined, not just the parent, since a link inside a span inside a
            // link is just as forbidden.
            for (pugi::xml_node p = n.parent(); p; p = p.parent())
                if (std::string_view(p.name()) == "a") return "a in a";
        }
        if ((name == "tbody" || name == "ul" || name == "ol" || name == "tr") && !n.first_child())
            return "empty " + std::string(name);
        if (name == "table" && !n.child("tbody")) return "table without tbody";
        if (name == "table") {
            // caption?, col*, thead?, tfoot?, tbody+
            int last = -1;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                std::string_view part = c.name();
                // Ranks must not decrease, and only col and tbody may repeat. Ranks 1, 1, 2, 4
                // pass, while a tfoot after a tbody (3 after 4) or a second caption fails.
                int rank = part == "caption" ? 0 : part == "col" ? 1 : part == "thead" ? 2 : part == "tfoot" ? 3 : 4;
                if (rank < last || (rank == last && rank != 1 && rank != 4)) return std::string(part) + " out of order";
                last = rank;
            }
        }
        if (pugi::xml_attribute id = n.attribute("id")) {
            std::string value = id.value();
            if (!ids.insert(value).second) return "duplicate id " + value;
            // The cast matters because isalpha is undefined for negative char values, which bytes
            // of UTF-8 text can be.
            if (value.empty() || !(std::isalpha(static_cast<unsigned char>(value[0])) || value[0] == '_'))
                return "bad id " + value;
        }
        // Targets are only collected here, since a link may point forward to an id not yet
        // visited. They are looked up after the walk.
        if (pugi::xml_attribute href = n.attribute("href"); href && href.value()[0] == '#')
            links.push_back(href.value() + 1);
        // Children are pushed last to first so that they are popped in document order, which makes
        // the reported breach the first one in the text.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    for (const std::string& target : links)
        if (!ids.count(target)) return "link to a missing id " + target;
    return {};
}

TEST(RandomDocuments, KeepTheContentModelIdsAndText)
{
    std::mt19937 random(20261222);
    // The generator carries on from one document to the next, so repeating a given case requires
    // generating the flows before it too. The failure message therefore prints the flow itself.
    for (int i = 0; i < 2000; ++i) {
        std::string flow = randomFlow(random);
        std::string fo =
            "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:page-sequence master-reference=\"p\">"
            "<fo:flow flow-name=\"b\">" +
            flow + "</fo:flow></fo:page-sequence></fo:root>";
        std::string xhtml = renderDocument(fo);
        std::string breach = contentModelBreach(xhtml);
        ASSERT_EQ(breach, "") << "case " << i << "\n" << flow << "\n" << bodyOf(xhtml);
        ASSERT_EQ(missingFlowText(fo, xhtml), "") << "case " << i << "\n" << flow << "\n" << bodyOf(xhtml);
    }
}

}  // namespace
