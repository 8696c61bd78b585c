// external-graphic (6.6.5), leader (6.6.9) and instream-foreign-object (6.6.6).
#include "render/InlineWriter.h"

#include "mathml/MathWriter.h"
#include "output/HtmlText.h"
#include "render/Links.h"
#include "render/MathText.h"
#include "render/PageGeometry.h"
#include "render/RenderContext.h"
#include "svg/SvgWriter.h"

#include <core/Url.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace HTML {

namespace {

using P = PropertyId;

// "svg:rect" gives "svg" and "rect" gives an empty view. The result points into qname.
std::string_view prefixOf(std::string_view qname)
{
    std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
}

std::string_view namespaceOf(pugi::xml_node element) { return namespaceOfPrefix(element, prefixOf(element.name())); }

}  // namespace

void InlineWriter::writeGraphic(Frame& f)
{
    XhtmlWriter& w = c_.out;
    std::string& out = w.out;
    std::string_view src = Core::unwrapUrl(f.node.attribute("src").value());
    std::string_view alt = f.node.attribute("fox:alt-text").value();
    std::string linkName;
    if (alt.empty()) {
        // The only content of a link (a callout, an icon) must name it: after its destination.
        for (int i = c_.frames.indexOf(f) - 1; i >= 0 && alt.empty(); --i)
            if (c_.frames[i].link) {
                linkName = c_.links.nameOf(c_.frames[i].href);
                alt = linkName.empty() ? std::string_view("link") : std::string_view(linkName);
            }
    }
    if (!ensureInline()) return;
    if (!isEmbeddedImage(src)) {
        // An image the engine could not load: its description, never a dangling src.
        text(alt);
        return;
    }
    w.flushSpace();
    c_.declarations.clear();
    // A share of the column it stands in: the body, or the cell, whose print width is known.
    bool inCell = false;
    for (int i = c_.frames.indexOf(f) - 1; i >= 0 && !inCell; --i) inCell = c_.frames[i].kind == FoKind::TableCell;
    const double cell = inCell ? c_.tables.cellWidth() : 0;
    appendGraphicSize(c_.declarations, c_.resolver.top(), cell > 0 ? cell : c_.resolver.referenceWidth());
    std::size_t classId = c_.styles.classFor(c_.declarations);
    out += "<img";
    if (classId) {
        out += " class=\"";
        StyleSheet::appendClassName(out, classId);
        out += '"';
    }
    if (!f.id.empty()) {
        out += " id=\"";
        appendEscapedAttribute(out, f.id);
        out += '"';
        f.id.clear();
    }
    out += " src=\"";
    appendEscapedAttribute(out, src);
    out += "\" alt=\"";
    appendEscapedAttribute(out, alt);
    out += "\"/>";
    w.lineStart = false;
}

void InlineWriter::writeLeader(Frame& f)
{
    XhtmlWriter& w = c_.out;
    const ComputedValues& v = c_.resolver.top();
    if (!v[index(P::LeaderPattern)].is("rule")) {
        // A space: a dot leader joins a title to a page number that a reflowable book lacks.
        if (!w.lineStart) w.pendingSpace = true;
        return;
    }
    // A rule: a line of the leader's length across the text.
    if (!ensureInline()) return;
    w.flushSpace();
    // A rule whose length nobody gave fills the line, as its maximum (100%) allows: the
    // line a reader sets is no longer the line whose leader print would have stretched.
    double length = 100;
    if (c_.resolver.specifiedOnPath(P::LeaderLength))
        length = std::clamp(v[index(P::LeaderLength)].number / c_.resolver.referenceWidth() * 100, 1.0, 100.0);
    c_.declarations = "display:inline-block;vertical-align:middle;width:";
    appendNumber(c_.declarations, length);
    c_.declarations += "%;border-top:";
    appendNumber(c_.declarations, std::max(1.0, std::round(v[index(P::RuleThickness)].number / 0.75)));
    c_.declarations += "px ";
    c_.declarations += v[index(P::RuleStyle)].is("dotted")   ? "dotted"
                       : v[index(P::RuleStyle)].is("dashed") ? "dashed"
                                                             : "solid";
    std::size_t classId = c_.styles.classFor(c_.declarations);
    w.openElement(Tag::Span, -1, classId, f.id, {});
    f.id.clear();
    w.closeTop();
    w.lineStart = false;
}

void InlineWriter::writeForeignObject(Frame& f)
{
    // Every child counts, in order: a formula may come as its parts side by side, and an
    // object may hold several drawings.
    bool wrote = false;
    std::vector<pugi::xml_node> formula;
    for (pugi::xml_node met = f.node.first_child();; met = met.next_sibling()) {
        const pugi::xml_node c = c_.wholes.resolve(met);
        if (c && c.type() != pugi::node_element) continue;
        const bool math = c && (namespaceOf(c) == kMathNamespace || localName(c.name()) == "math");
        if (math) {
            formula.push_back(c);
            continue;
        }
        if (!formula.empty()) {
            writeMath(formula);
            formula.clear();
            wrote = true;
        }
        if (!c) break;
        if (namespaceOf(c) == kSvgNamespace && localName(c.name()) == "svg" && ensureInline()) {
            writeSvg(c);
            wrote = true;
        }
    }
    if (!wrote) {
        text(f.node.attribute("fox:alt-text").value());
        return;
    }
    // A formula or drawing is a word of its sentence: the text after it stays apart.
    pugi::xml_node after = f.node.next_sibling();
    if (after.type() == pugi::node_pcdata && std::isalnum(static_cast<unsigned char>(*after.value())))
        c_.out.pendingSpace = true;
}

void InlineWriter::writeMath(const std::vector<pugi::xml_node>& formula)
{
    if (c_.out.form() == DocumentForm::Xhtml5) {
        // Each math element is a formula; parts without one around them make one together.
        std::vector<pugi::xml_node> parts;
        for (std::size_t i = 0; i <= formula.size(); ++i) {
            const bool math = i < formula.size() && localName(formula[i].name()) == "math";
            if ((math || i == formula.size()) && !parts.empty()) {
                writeMathML(parts);
                parts.clear();
            }
            if (math)
                writeMathML({formula[i]});
            else if (i < formula.size())
                parts.push_back(formula[i]);
        }
        return;
    }
    // EPUB 2 has no MathML: the formula as text, its description (alttext) as a title.
    std::string markup = mathAsXhtml(formula);
    std::string_view description = formula.front().attribute("alttext").value();
    if (markup.empty() && description.empty()) return;
    if (!ensureInline()) return;
    XhtmlWriter& w = c_.out;
    w.flushSpace();
    if (markup.empty()) {
        appendEscapedText(w.out, description);
    } else if (!description.empty()) {
        w.out += "<span title=\"";
        appendEscapedAttribute(w.out, description);
        w.out += "\">";
        w.out += markup;
        w.out += "</span>";
    } else {
        w.out += markup;
    }
    w.lineStart = false;
}

void InlineWriter::writeMathML(const std::vector<pugi::xml_node>& formula)
{
    mathml::MathWriter writer;
    std::string math;
    if (!writer.write(formula, math) || !ensureInline()) return;
    XhtmlWriter& w = c_.out;
    w.flushSpace();
    w.out += math;
    w.lineStart = false;
    if (c_.settings.droppedContent)
        for (const std::string& what : writer.dropped()) c_.settings.droppedContent("MathML " + what);
}

void InlineWriter::writeSvg(pugi::xml_node content)
{
    XhtmlWriter& w = c_.out;
    std::string& out = w.out;
    w.flushSpace();
    // Ids inside the drawing must stay unique in the file: rename the ones taken.
    svg::IdMap ids;
    for (std::string& id : svg::collectIds(content)) {
        if (ids.count(id)) continue;
        std::string unique = c_.ids.unique(xhtmlId(id));
        c_.ids.claim(unique);
        ids.emplace(std::move(id), std::move(unique));
    }
    // Only what the allow-list lets through: nothing that runs or reaches outside the drawing.
    svg::SvgWriter writer;
    writer.write(content, ids, out);
    if (c_.settings.droppedContent)
        for (const std::string& what : writer.dropped()) c_.settings.droppedContent("SVG " + what);
    w.lineStart = false;
}

}  // namespace HTML
