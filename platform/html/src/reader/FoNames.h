#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>

namespace HTML {

// The formatting objects of XSL 1.1 chapter 6 that the renderer tells apart.
enum class FoKind : std::uint8_t {
    NotFo,      // another vocabulary (fox:, svg: outside a foreign object, unbound prefixes)
    UnknownFo,  // an FO name we do not know: rendered as a transparent wrapper
    Root,
    Declarations,
    LayoutMasterSet,
    BookmarkTree,
    PageSequence,
    PageSequenceWrapper,
    Title,
    StaticContent,
    Flow,
    FlowMap,
    Block,
    BlockContainer,
    Inline,
    Wrapper,
    Character,
    BasicLink,
    ExternalGraphic,
    InstreamForeignObject,
    Leader,
    PageNumber,
    PageNumberCitation,
    PageNumberCitationLast,
    BidiOverride,
    InlineContainer,
    MultiSwitch,
    MultiCase,
    MultiToggle,
    MultiProperties,
    MultiPropertySet,
    ChangeBarBegin,
    ChangeBarEnd,
    Marker,
    RetrieveMarker,
    RetrieveTableMarker,
    ListBlock,
    ListItem,
    ListItemLabel,
    ListItemBody,
    TableAndCaption,
    TableCaption,
    Table,
    TableColumn,
    TableHeader,
    TableFooter,
    TableBody,
    TableRow,
    TableCell,
    Footnote,
    FootnoteBody,
    Float,
    InitialPropertySet,
    IndexMarker,  // index-page-citation-list and the other index bookkeeping objects
    ScalingValueCitation,
    FolioPrefix,
    FolioSuffix,
};

inline constexpr std::string_view kFoNamespace = "http://www.w3.org/1999/XSL/Format";
// The vocabularies a foreign object may hold, and the two their writers must recognise.
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kMathNamespace = "http://www.w3.org/1998/Math/MathML";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// The kind of an element: FO when its prefix is "fo" or empty or bound to the XSL-FO
// namespace; any other prefix, declared or not, makes it NotFo.
FoKind classify(pugi::xml_node element);

// The local part of a qualified name.
inline std::string_view localName(std::string_view qname)
{
    std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}
// The prefix of a qualified name ("" without one).
inline std::string_view namePrefix(std::string_view qname)
{
    std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
}

// The namespace a prefix is bound to at the element ("" when unbound).
std::string_view namespaceOfPrefix(pugi::xml_node element, std::string_view prefix);

}  // namespace HTML
