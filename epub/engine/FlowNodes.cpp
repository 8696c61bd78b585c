/*
 * Turns local names into the FlowName values that the walks compare, and decides from them which
 * children of a table are repeated after a cut.
 */
#include "engine/FlowNodes.h"

namespace EPUB::engine {

// The match is exact and case-sensitive, and a new name must go under the case of its own length
// or it is never found. The 16 values of FlowName fill the 4 bits that ElementMeasure keeps for a
// name, so a seventeenth would not fit there.
FlowName flowNameOf(std::string_view localName)
{
    // By length first: most names of a flow (inline, basic-link, table-cell) fail there.
    switch (localName.size()) {
    case 4:
        return localName == "flow" ? FlowName::Flow : FlowName::Other;
    case 5:
        return localName == "block" ? FlowName::Block : localName == "table" ? FlowName::Table : FlowName::Other;
    case 6:
        return localName == "marker" ? FlowName::Marker : FlowName::Other;
    case 7:
        return localName == "wrapper" ? FlowName::Wrapper : FlowName::Other;
    case 9:
        if (localName == "table-row") return FlowName::TableRow;
        if (localName == "list-item") return FlowName::ListItem;
        return FlowName::Other;
    case 10:
        if (localName == "table-body") return FlowName::TableBody;
        if (localName == "list-block") return FlowName::ListBlock;
        return FlowName::Other;
    case 12:
        if (localName == "table-column") return FlowName::TableColumn;
        if (localName == "table-header") return FlowName::TableHeader;
        if (localName == "table-footer") return FlowName::TableFooter;
        return FlowName::Other;
    case 15:
        return localName == "block-container" ? FlowName::BlockContainer : FlowName::Other;
    case 17:
        return localName == "table-and-caption" ? FlowName::TableAndCaption : FlowName::Other;
    case 23:
        return localName == "instream-foreign-object" ? FlowName::ForeignObject : FlowName::Other;
    default:
        return FlowName::Other;
    }
}

// The table's attributes are read only for a header or footer. An absent attribute comes back
// empty, which is not "true", so both repeat by default.
bool repeatsAfterCut(pugi::xml_node table, FlowName parent, FlowName child)
{
    if (parent != FlowName::Table) return false;
    if (child == FlowName::TableColumn) return true;
    if (child == FlowName::TableHeader) return attributeOf(table, "table-omit-header-at-break") != "true";
    if (child == FlowName::TableFooter) return attributeOf(table, "table-omit-footer-at-break") != "true";
    return false;
}

}  // namespace EPUB::engine
