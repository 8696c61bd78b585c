/*
 * Sorts elements into kinds by their local name, using a table built once and shared by later
 * calls. The prefix "fo" is taken at its word; another prefix is first resolved through the xmlns
 * attributes of the element and its ancestors. An element of another namespace becomes NotFo, and
 * a name the table lacks becomes UnknownFo.
 */
#include "reader/FoNames.h"

#include "properties/NameLookup.h"

#include <iterator>
#include <string>
#include <utility>

namespace HTML {

namespace {

using F = FoKind;

// Local names, without prefix. Several index elements share IndexMarker, so the kind alone does
// not tell them apart. An element without a row here is classified as UnknownFo.
constexpr std::pair<std::string_view, FoKind> kKinds[] = {
    {"root", F::Root},
    {"declarations", F::Declarations},
    {"layout-master-set", F::LayoutMasterSet},
    {"bookmark-tree", F::BookmarkTree},
    {"page-sequence", F::PageSequence},
    {"page-sequence-wrapper", F::PageSequenceWrapper},
    {"title", F::Title},
    {"static-content", F::StaticContent},
    {"flow", F::Flow},
    {"flow-map", F::FlowMap},
    {"block", F::Block},
    {"block-container", F::BlockContainer},
    {"inline", F::Inline},
    {"wrapper", F::Wrapper},
    {"character", F::Character},
    {"basic-link", F::BasicLink},
    {"external-graphic", F::ExternalGraphic},
    {"instream-foreign-object", F::InstreamForeignObject},
    {"leader", F::Leader},
    {"page-number", F::PageNumber},
    {"page-number-citation", F::PageNumberCitation},
    {"page-number-citation-last", F::PageNumberCitationLast},
    {"bidi-override", F::BidiOverride},
    {"inline-container", F::InlineContainer},
    {"multi-switch", F::MultiSwitch},
    {"multi-case", F::MultiCase},
    {"multi-toggle", F::MultiToggle},
    {"multi-properties", F::MultiProperties},
    {"multi-property-set", F::MultiPropertySet},
    {"change-bar-begin", F::ChangeBarBegin},
    {"change-bar-end", F::ChangeBarEnd},
    {"marker", F::Marker},
    {"retrieve-marker", F::RetrieveMarker},
    {"retrieve-table-marker", F::RetrieveTableMarker},
    {"list-block", F::ListBlock},
    {"list-item", F::ListItem},
    {"list-item-label", F::ListItemLabel},
    {"list-item-body", F::ListItemBody},
    {"table-and-caption", F::TableAndCaption},
    {"table-caption", F::TableCaption},
    {"table", F::Table},
    {"table-column", F::TableColumn},
    {"table-header", F::TableHeader},
    {"table-footer", F::TableFooter},
    {"table-body", F::TableBody},
    {"table-row", F::TableRow},
    {"table-cell", F::TableCell},
    {"footnote", F::Footnote},
    {"footnote-body", F::FootnoteBody},
    {"float", F::Float},
    {"initial-property-set", F::InitialPropertySet},
    {"index-page-citation-list", F::IndexMarker},
    {"index-page-citation-list-separator", F::IndexMarker},
    {"index-page-citation-range-separator", F::IndexMarker},
    {"index-page-number-prefix", F::IndexMarker},
    {"index-page-number-suffix", F::IndexMarker},
    {"index-range-begin", F::IndexMarker},
    {"index-range-end", F::IndexMarker},
    {"index-key-reference", F::IndexMarker},
    {"scaling-value-citation", F::ScalingValueCitation},
    {"folio-prefix", F::FolioPrefix},
    {"folio-suffix", F::FolioSuffix},
};

// Every element of every chapter is classified: no std::unordered_map on that path.
const NameLookup<FoKind>& kinds()
{
    // A local static is initialised on the first call, once even if threads race for it.
    static const NameLookup<FoKind> table = [] {
        // Sized from the array, so a new row needs no change here.
        NameLookup<FoKind> t(std::size(kKinds));
        for (const auto& [name, kind] : kKinds) t.add(name, kind);
        return t;
    }();
    return table;
}

}  // namespace

// Walks outwards from the element, so the nearest declaration wins over one further up. The result
// is a view into the tree and must not outlive it.
std::string_view namespaceOfPrefix(pugi::xml_node element, std::string_view prefix)
{
    std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // The document node above the root is not an element and ends the walk.
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        // A declaration with an empty value also ends the search: it hides those of the ancestors.
        if (pugi::xml_attribute a = n.attribute(attribute.c_str())) return a.value();
    }
    return {};
}

FoKind classify(pugi::xml_node element)
{
    // pugixml gives an empty string, not null, for a missing name, and the tests below stop at the
    // first mismatch, so a short name is not read past its end.
    const char* qname = element.name();
    // Nearly every element is named "fo:" something: that prefix needs no search for its end.
    if (qname[0] == 'f' && qname[1] == 'o' && qname[2] == ':') {
        // Skips the three characters of "fo:", so "fo:block" is looked up as "block".
        const FoKind* kind = kinds().find(qname + 3);
        return kind ? *kind : F::UnknownFo;
    }
    std::string_view name = qname;
    std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
        std::string_view prefix = name.substr(0, colon);
        // Decided before the table is asked, so that "x:table" of another namespace is not taken
        // for F::Table. With x bound to the FO namespace, the lookup goes on with "table".
        if (prefix != "fo" && namespaceOfPrefix(element, prefix) != kFoNamespace) return F::NotFo;
        name = name.substr(colon + 1);
    }
    const FoKind* kind = kinds().find(name);
    return kind ? *kind : F::UnknownFo;
}

}  // namespace HTML
