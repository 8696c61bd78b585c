#include "mathml/MathWriter.h"

#include "mathml/MathAllowList.h"
#include "output/HtmlText.h"
#include "reader/FoNames.h"

#include <core/Utf8.h>
#include <core/XmlSpace.h>

#include <algorithm>

namespace HTML::mathml {

namespace {

// Deeper formulas are malformed input: their text is kept, flat, in one mtext.
constexpr int kMaxDepth = 64;

std::string_view namespaceOf(pugi::xml_node element) { return namespaceOfPrefix(element, namePrefix(element.name())); }

using Core::trimXmlSpace;

// mfenced's separators: characters, white space between them ignored.
std::vector<std::string_view> separatorsOf(std::string_view text)
{
    std::vector<std::string_view> separators;
    for (std::size_t i = 0; i < text.size();) {
        if (Core::isXmlSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t length = std::max<std::size_t>(1, Core::Utf8::sequenceLength(text, i));
        separators.push_back(text.substr(i, length));
        i += length;
    }
    return separators;
}

void appendOperator(std::string& out, std::string_view op, bool separator = false)
{
    op = Core::trimXmlSpace(op);
    if (op.empty()) return;
    out += separator ? "<mo separator=\"true\">" : "<mo>";
    appendEscapedText(out, op);
    out += "</mo>";
}

// The character data at and below the node, in order.
std::string textOf(pugi::xml_node node)
{
    std::string text;
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    return text;
}

// Elements whose children are their arguments, by position: a child left out keeps its place.
bool takesArguments(std::string_view name)
{
    return name == "mfrac" || name == "mroot" || name == "msub" || name == "msup" || name == "msubsup" ||
           name == "munder" || name == "mover" || name == "munderover" || name == "mmultiscripts";
}

bool holdsElements(pugi::xml_node node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

}  // namespace

bool MathWriter::isMath(pugi::xml_node element) const
{
    std::string_view ns = namespaceOf(element);
    return ns == kMathNamespace || ns == namespace_;
}

void MathWriter::noteText(std::string_view text)
{
    text = trimXmlSpace(text);
    if (text.empty()) return;
    if (!text_.empty()) text_ += ' ';
    // White space inside a token reads as one space.
    bool space = false;
    for (char c : text) {
        if (Core::isXmlSpace(c)) {
            space = true;
            continue;
        }
        if (space) text_ += ' ';
        space = false;
        text_ += c;
    }
}

void MathWriter::writeAttributes(pugi::xml_node element, std::string& out)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        std::string_view local = localName(name);
        if (local.starts_with("on")) {
            dropped_.insert(std::string(local) + "=");
            continue;
        }
        if (local == "href" || local == "src") {
            dropped_.insert(std::string(local) + "=");
            continue;
        }
        // alttext is written on the math element alone; ids, classes, style and other
        // vocabularies' attributes stay out of the book.
        if (name != local || name == "alttext" || !isAllowedAttribute(name)) continue;
        out += ' ';
        out += name;
        out += "=\"";
        appendEscapedAttribute(out, a.value());
        out += '"';
    }
}

bool MathWriter::writeText(std::string_view text, std::string& out)
{
    text = trimXmlSpace(text);
    if (text.empty()) return false;
    noteText(text);
    out += "<mtext>";
    appendEscapedText(out, text);
    out += "</mtext>";
    return true;
}

void MathWriter::writeToken(pugi::xml_node token, std::string_view name, std::string& out)
{
    // A token holds text only: its elements (mglyph, malignmark) give their text, if any.
    std::string text = textOf(token);
    if (name != "annotation") noteText(text);  // another notation of what the formula says
    out += '<';
    out += name;
    writeAttributes(token, out);
    out += '>';
    appendEscapedText(out, name == "annotation" ? std::string_view(text) : trimXmlSpace(text));
    out += "</";
    out += name;
    out += '>';
}

void MathWriter::writeContent(const std::vector<pugi::xml_node>& nodes, std::string& out)
{
    struct Step {
        pugi::xml_node node;
        int depth;
        std::string_view parent;       // the local name of the element it stands in
        std::string after;             // written when the step is reached, instead of the node
        std::string_view spoken = {};  // the text that markup adds to the formula's
    };
    std::vector<Step> steps;
    auto pushChildren = [&](pugi::xml_node n, int depth, std::string_view name) {
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) steps.push_back({c, depth, name, {}});
    };
    for (std::size_t i = nodes.size(); i-- > 0;) steps.push_back({nodes[i], 1, "math", {}});
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        if (!step.node) {
            out += step.after;
            noteText(step.spoken);
            continue;
        }
        pugi::xml_node n = step.node;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            // Text outside a token: MathML holds it only in one.
            writeText(n.value(), out);
            continue;
        }
        if (n.type() != pugi::node_element) continue;
        std::string_view name = localName(n.name());
        const bool keepsPlace = takesArguments(step.parent);
        if (!isMath(n) || name == "annotation-xml" || name == "mglyph") {
            // Another vocabulary, annotation-xml's alternatives, or a glyph fetched from outside.
            if (namespaceOf(n) == kXhtmlNamespace) dropped_.insert("XHTML <" + std::string(name) + ">");
            if (isMath(n) && name == "mglyph") dropped_.insert("<mglyph>");
            if (keepsPlace) out += "<mrow></mrow>";
            continue;
        }
        if (step.depth > kMaxDepth) {
            if (!writeText(textOf(n), out)) out += "<mtext></mtext>";
            continue;
        }
        if (name == "mfenced") {
            // Readers no longer draw mfenced: its fences and separators as operators.
            std::string_view open = n.attribute("open") ? n.attribute("open").value() : "(";
            std::string_view close = n.attribute("close") ? n.attribute("close").value() : ")";
            std::vector<std::string_view> separators =
                separatorsOf(n.attribute("separators") ? n.attribute("separators").value() : ",");
            out += "<mrow>";
            appendOperator(out, open);
            noteText(open);
            std::string end;
            appendOperator(end, close);
            end += "</mrow>";
            steps.push_back({{}, 0, {}, std::move(end), close});
            std::vector<pugi::xml_node> arguments;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) arguments.push_back(c);
            for (std::size_t i = arguments.size(); i-- > 0;) {
                steps.push_back({arguments[i], step.depth + 1, "mrow", {}});
                if (i == 0 || separators.empty()) continue;
                // The last separator stands for the rest.
                std::string_view character = separators[std::min(i, separators.size()) - 1];
                std::string separator;
                appendOperator(separator, character, true);
                steps.push_back({{}, 0, {}, std::move(separator), character});
            }
            continue;
        }
        if (isTokenElement(name)) {
            writeToken(n, name, out);
            continue;
        }
        if (!isAllowedElement(name)) {
            // Content MathML and other unknown elements: their text stays readable.
            if (holdsElements(n)) {
                out += "<mrow>";
                steps.push_back({{}, 0, {}, "</mrow>"});
                pushChildren(n, step.depth + 1, "mrow");
            } else if (!writeText(textOf(n), out) && keepsPlace) {
                out += "<mrow></mrow>";
            }
            continue;
        }
        out += '<';
        out += name;
        writeAttributes(n, out);
        out += '>';
        steps.push_back({{}, 0, {}, "</" + std::string(name) + ">"});
        pushChildren(n, step.depth + 1, name);
    }
}

bool MathWriter::write(const std::vector<pugi::xml_node>& parts, std::string& out)
{
    if (parts.empty()) return false;
    text_.clear();
    const pugi::xml_node root = localName(parts.front().name()) == "math" ? parts.front() : pugi::xml_node();
    namespace_ = namespaceOf(parts.front());
    std::vector<pugi::xml_node> top;
    if (root)
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) top.push_back(c);
    std::string content;
    writeContent(root ? top : parts, content);
    std::string alt(trimXmlSpace(root ? root.attribute("alttext").value() : ""));
    if (alt.empty()) alt = text_;
    if (alt.empty()) return false;
    out += "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"";
    if (root) writeAttributes(root, out);
    out += " alttext=\"";
    appendEscapedAttribute(out, alt);
    out += "\">";
    out += content;
    out += "</math>";
    return true;
}

}  // namespace HTML::mathml
