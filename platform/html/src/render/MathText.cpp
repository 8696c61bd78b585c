/*
 * Turns MathML nodes into one line of XHTML text, for places where a formula is shown as
 * characters with sub and sup elements. The entry function hands each node to a recursive writer,
 * which picks a form by element name and appends to a single output string. Fractions and scripts
 * are first written by a nested writer, since their brackets or tags depend on the finished text.
 * Spaces are added freely on the way and tidied once at the end.
 */
#include "render/MathText.h"

#include "output/HtmlText.h"
#include "reader/FoNames.h"

#include <core/XmlSpace.h>

#include <string_view>

namespace HTML {

namespace {

// Deeper formulas are malformed input: their text is kept, flat.
constexpr int kMaxDepth = 64;

// Operators read with a space on each side: relations and binary operators.
bool spacedOperator(std::string_view op)
{
    // The operator arrives already escaped, so the table holds the entity forms of the angle
    // brackets beside the plain ones.
    static constexpr std::string_view kSpaced[] = {
        "=",      "+",      "-",      "\u2212", "\u00d7", "\u00b7", "<",      ">",      "\u2264", "\u2265", "\u2260",
        "\u00b1", "\u2248", "\u2261", "\u2192", "&lt;",   "&gt;",   "\u21d2", "\u2208", "/",      "\u00f7"};
    for (std::string_view s : kSpaced)
        if (op == s) return true;
    return false;
}

class MathWriter {
public:
    // Finished markup: text is escaped as it is appended, so a nested writer's result is added as
    // it stands and must not be escaped again.
    std::string out;

    // A null node has no element type and writes nothing, so callers may pass a child that is
    // missing.
    void node(pugi::xml_node n, int depth)
    {
        // Trimming drops the indentation between elements of a pretty-printed formula.
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            appendEscapedText(out, Core::trimXmlSpace(n.value()));
            return;
        }
        if (n.type() != pugi::node_element) return;
        // Stops the recursion; flatText below needs none, so nesting of any depth is still read.
        if (depth > kMaxDepth) {
            flatText(n);
            return;
        }
        std::string_view name = localName(n.name());
        if (name == "mo") {
            std::string op;
            appendEscapedText(op, Core::trimXmlSpace(n.text().get()));
            if (spacedOperator(op)) {
                out += ' ';
                out += op;
                out += ' ';
            } else {
                out += op;
            }
        } else if (name == "mi" || name == "mn" || name == "mtext" || name == "ms") {
            flatText(n);
        } else if (name == "mspace") {
            out += ' ';
        } else if (name == "mfrac") {
            pugi::xml_node a = nthChild(n, 0), b = nthChild(n, 1);
            grouped(a, depth);
            out += '/';
            grouped(b, depth);
        } else if (name == "msqrt") {
            out += "\u221a(";
            children(n, depth);
            out += ')';
        } else if (name == "mroot") {
            // The index is the second child but is written first: base x with index 3 gives
            // "<sup>3</sup>√(x)".
            out += "<sup>";
            node(nthChild(n, 1), depth + 1);
            out += "</sup>\u221a(";
            node(nthChild(n, 0), depth + 1);
            out += ')';
        } else if (name == "msub" || name == "munder") {
            node(nthChild(n, 0), depth + 1);
            script("sub", nthChild(n, 1), depth);
        } else if (name == "msup" || name == "mover") {
            node(nthChild(n, 0), depth + 1);
            script("sup", nthChild(n, 1), depth);
        } else if (name == "msubsup" || name == "munderover") {
            // Limits above and below become scripts too: a sum from i = 1 to n reads "∑<sub>i =
            // 1</sub><sup>n</sup>".
            node(nthChild(n, 0), depth + 1);
            script("sub", nthChild(n, 1), depth);
            script("sup", nthChild(n, 2), depth);
        } else if (name == "mfenced") {
            // An absent attribute takes its default, while one present but empty writes no fence
            // or separator.
            std::string_view open = n.attribute("open") ? n.attribute("open").value() : "(";
            std::string_view close = n.attribute("close") ? n.attribute("close").value() : ")";
            std::string_view separators = n.attribute("separators") ? n.attribute("separators").value() : ",";
            appendEscapedText(out, open);
            int index = 0;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (index > 0 && !separators.empty()) {
                    // The last separator repeats when there are more gaps than separators: with
                    // ";," four children give "(a; b, c, d)".
                    std::size_t s = std::min<std::size_t>(index - 1, separators.size() - 1);
                    appendEscapedText(out, separators.substr(s, 1));
                    out += ' ';
                }
                node(c, depth + 1);
                ++index;
            }
            appendEscapedText(out, close);
        } else if (name == "semantics") {
            node(nthChild(n, 0), depth + 1);  // the presentation; annotations are for machines
        } else if (name == "annotation" || name == "annotation-xml" || name == "mphantom" || name == "none" ||
                   name == "mprescripts") {
        } else if (name == "mtr" || name == "mlabeledtr") {
            // Cells part by a space and rows by a semicolon, so a two by two table reads "a b; c
            // d".
            separated(n, depth, " ");
        } else if (name == "mtable") {
            separated(n, depth, "; ");
        } else {
            children(n, depth);  // math, mrow, mstyle, mpadded, menclose, merror, mtd, ...
        }
    }

private:
    static pugi::xml_node nthChild(pugi::xml_node n, int index)
    {
        // Only elements count; the type test comes first, so text between them does not lower the
        // index.
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && index-- == 0) return c;
        return {};
    }

    void children(pugi::xml_node n, int depth)
    {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) node(c, depth + 1);
    }

    void separated(pugi::xml_node n, int depth, std::string_view separator)
    {
        bool first = true;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (!first) out += separator;
            first = false;
            node(c, depth + 1);
        }
    }

    // A fraction's part: in parentheses when it is more than one token.
    void grouped(pugi::xml_node n, int depth)
    {
        // The depth is passed on, so the limit holds across nested writers.
        MathWriter part;
        part.node(n, depth + 1);
        std::string_view name = n ? localName(n.name()) : std::string_view();
        // A row holding just one mi or mn needs no parentheses, but a + b over 2 becomes "(a +
        // b)/2". A missing part has an empty name and adds nothing.
        bool single = name == "mi" || name == "mn" || name == "mtext" || name.empty() ||
                      (name == "mrow" && !nthChild(n, 1) && nthChild(n, 0) &&
                       (localName(nthChild(n, 0).name()) == "mi" || localName(nthChild(n, 0).name()) == "mn"));
        if (single) {
            out += part.out;
        } else {
            out += '(';
            out += Core::trimXmlSpace(part.out);
            out += ')';
        }
    }

    void script(const char* tag, pugi::xml_node n, int depth)
    {
        MathWriter part;
        part.node(n, depth + 1);
        std::string_view text = Core::trimXmlSpace(part.out);
        // An empty script, such as a none or mphantom element, leaves no empty tag pair behind.
        if (text.empty()) return;
        out += '<';
        out += tag;
        out += '>';
        out += text;
        out += "</";
        out += tag;
        out += '>';
    }

    void flatText(pugi::xml_node n)
    {
        std::vector<pugi::xml_node> stack{n};
        while (!stack.empty()) {
            pugi::xml_node c = stack.back();
            stack.pop_back();
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                appendEscapedText(out, Core::trimXmlSpace(c.value()));
                continue;
            }
            // Children are pushed last to first, so they are popped in document order.
            for (pugi::xml_node k = c.last_child(); k; k = k.previous_sibling()) stack.push_back(k);
        }
    }
};

}  // namespace

std::string mathAsXhtml(const std::vector<pugi::xml_node>& nodes)
{
    MathWriter writer;
    for (pugi::xml_node node : nodes) writer.node(node, 0);
    // Spaces around operators at the ends, and doubled ones, are not the formula's.
    std::string text;
    // Two operators in a row each bring their spaces: "a =  - b" becomes "a = - b".
    for (char c : Core::trimXmlSpace(writer.out))
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    return text;
}

}  // namespace HTML
