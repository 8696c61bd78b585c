#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>

namespace EPUB::engine {

// The elements whose names the chapter plan decides by; every other is Other. Matched by
// local name, whatever the prefix, as everywhere in the engine.
enum class FlowName : std::uint8_t {
    Other,
    Flow,
    Block,
    BlockContainer,
    Wrapper,
    TableAndCaption,
    Table,
    TableBody,
    TableRow,
    TableColumn,
    TableHeader,
    TableFooter,
    ListBlock,
    ListItem,
    Marker,
    ForeignObject,  // instream-foreign-object: what it holds is a drawing's or formula's own
};

FlowName flowNameOf(std::string_view localName);

// The plan's walks read the parsed tree directly: they visit every element of every flow,
// twice, on the caller's thread, where a view's calls and a name's measuring would add up.

// The local name of a pugixml name, measured once.
inline std::string_view localNameOf(const char* qualified)
{
    const char* local = qualified;
    const char* end = qualified;
    for (; *end; ++end)
        if (*end == ':') local = end + 1;
    return {local, static_cast<std::size_t>(end - local)};
}

inline FlowName flowNameOf(pugi::xml_node element) { return flowNameOf(localNameOf(element.name())); }

// Whether a NUL-terminated pugixml name is `name`, without measuring it first.
inline bool isNamed(const char* terminated, std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (terminated[i] != name[i]) return false;  // a NUL before the end differs too
    return terminated[name.size()] == 0;
}

// The unprefixed attribute of that name; empty when absent.
inline std::string_view attributeOf(pugi::xml_node element, std::string_view name)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (isNamed(a.name(), name)) return a.value();
    return {};
}

inline pugi::xml_node elementFrom(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}
inline pugi::xml_node firstChildElement(pugi::xml_node element) { return elementFrom(element.first_child()); }
inline pugi::xml_node nextSiblingElement(pugi::xml_node element) { return elementFrom(element.next_sibling()); }

inline bool isText(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// Targets that may start a chapter: blocks whose start is also a line break in the flow.
constexpr bool canStartChapter(FlowName name)
{
    return name == FlowName::Block || name == FlowName::BlockContainer || name == FlowName::TableAndCaption ||
           name == FlowName::Table || name == FlowName::ListBlock;
}
// Flow children that are no reading content: markers only feed static content, which
// chapters do not carry, so they are never written.
constexpr bool isOutOfFlow(FlowName name) { return name == FlowName::Marker; }
// Elements a chapter start may sit in without splitting inline content, a table or a list.
constexpr bool isBlockContainer(FlowName name)
{
    return name == FlowName::Block || name == FlowName::BlockContainer || name == FlowName::Wrapper;
}
// Elements whose children a continuation may begin between.
constexpr bool isCuttable(FlowName name)
{
    return isBlockContainer(name) || name == FlowName::ListBlock || name == FlowName::Table ||
           name == FlowName::TableBody;
}
// Where a continuation may begin: before a `child` of a `parent` whose ancestors up to the
// flow are all places to cut: between blocks, list items and table rows, never inside a
// paragraph, list item, table row or footnote.
constexpr bool canStartContinuation(FlowName parent, FlowName child)
{
    if (parent == FlowName::ListBlock) return child == FlowName::ListItem;
    if (parent == FlowName::TableBody) return child == FlowName::TableRow;
    return (parent == FlowName::Flow || isBlockContainer(parent)) && canStartChapter(child);
}

// Children of a table (`parent`, its name) that a continuation beginning inside it repeats,
// so that it reads as the same table: its columns, and its header and footer unless the
// table omits them at a break.
bool repeatsAfterCut(pugi::xml_node table, FlowName parent, FlowName child);

}  // namespace EPUB::engine
