#include "render/PageGeometry.h"

#include "output/HtmlText.h"
#include "reader/FoNames.h"
#include "render/CssMapping.h"

#include <html/HTMLEngine.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace HTML {

namespace {

using P = PropertyId;

// The attributes that are given, as the resolver takes them.
std::vector<Attribute> given(std::initializer_list<Attribute> all)
{
    std::vector<Attribute> out;
    for (const Attribute& a : all)
        if (!a.value.empty()) out.push_back(a);
    return out;
}

double sideMargins(const ComputedValues& v) { return v[index(P::MarginLeft)].number + v[index(P::MarginRight)].number; }

// The wrapped chapters' letter page with its 0.7in margins.
constexpr double kLetterBodyWidth = 7.1 * 72;

}  // namespace

double bodyWidthOf(const PageMasterLengths& lengths)
{
    // The page master, then its body region: the margin shorthand sets the four sides as
    // CSS does, and an explicit side wins. No width is known yet, so percentages count
    // for nothing.
    PropertyResolver resolver(std::numeric_limits<double>::quiet_NaN());
    resolver.push(given({{"page-width", lengths.pageWidth},
                         {"margin", lengths.margin},
                         {"margin-left", lengths.marginLeft},
                         {"margin-right", lengths.marginRight}}),
                  BoxRole::Block);
    const PropertyValue& pageWidth = resolver.top()[index(P::PageWidth)];
    double width = (pageWidth.isLength() ? pageWidth.number : 8.5 * 72) - sideMargins(resolver.top());
    resolver.push(given({{"margin", lengths.bodyMargin},
                         {"margin-left", lengths.bodyMarginLeft},
                         {"margin-right", lengths.bodyMarginRight}}),
                  BoxRole::Block);
    width -= sideMargins(resolver.top());
    return std::isfinite(width) && width > 72 ? width : kLetterBodyWidth;
}

double bodyWidth(pugi::xml_node root)
{
    for (pugi::xml_node set = root.first_child(); set; set = set.next_sibling()) {
        if (set.type() != pugi::node_element || classify(set) != FoKind::LayoutMasterSet) continue;
        for (pugi::xml_node master = set.first_child(); master; master = master.next_sibling()) {
            if (master.type() != pugi::node_element || localName(master.name()) != "simple-page-master") continue;
            PageMasterLengths lengths;
            lengths.pageWidth = master.attribute("page-width").value();
            lengths.margin = master.attribute("margin").value();
            lengths.marginLeft = master.attribute("margin-left").value();
            lengths.marginRight = master.attribute("margin-right").value();
            for (pugi::xml_node region = master.first_child(); region; region = region.next_sibling()) {
                if (region.type() == pugi::node_element && localName(region.name()) == "region-body") {
                    lengths.bodyMargin = region.attribute("margin").value();
                    lengths.bodyMarginLeft = region.attribute("margin-left").value();
                    lengths.bodyMarginRight = region.attribute("margin-right").value();
                }
            }
            return bodyWidthOf(lengths);
        }
    }
    return kLetterBodyWidth;
}

void appendGraphicSize(std::string& out, const ComputedValues& values, double columnWidth)
{
    double share = -1;
    for (P id : {P::ContentWidth, P::Width}) {
        const PropertyValue& v = values[index(id)];
        if (v.isLength() && v.number > 0 && columnWidth > 0) {
            share = v.number / columnWidth * 100;
            break;
        }
        if (v.kind == PropertyValue::Kind::Percent && id == P::Width && v.number > 0) {
            share = v.number;
            break;
        }
    }
    if (share > 0) {
        out += "width:";
        appendNumber(out, std::min(share, 100.0));
        out += "%;";
    }
    out += "max-width:100%;height:auto";
}

void collectText(pugi::xml_node node, std::string& out, std::size_t limit, const WholeElements& wholes)
{
    bool space = false;
    std::vector<pugi::xml_node> stack{node};
    while (!stack.empty() && out.size() < limit) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            for (const char* c = n.value(); *c && out.size() < limit; ++c) {
                if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
                    space = !out.empty();
                    continue;
                }
                if (space) out += ' ';
                space = false;
                out += *c;
            }
            continue;
        }
        if (n.type() != pugi::node_element && n != node) continue;
        if (n.type() == pugi::node_element && n != node) {
            FoKind kind = classify(n);
            if (kind == FoKind::NotFo || kind == FoKind::FootnoteBody || kind == FoKind::Footnote ||
                kind == FoKind::Marker || kind == FoKind::PageNumberCitation || kind == FoKind::PageNumber)
                continue;
        }
        // Children in reverse so that they come off the stack in document order.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(wholes.resolve(c));
    }
    if (out.size() < limit) return;
    // Never cut a UTF-8 sequence in half.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
}

}  // namespace HTML
