#pragma once

#include "svg/SvgAllowList.h"

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HTML::svg {

// Entity name -> replacement text, from an SVG file's internal DTD subset.
using Entities = std::unordered_map<std::string, std::string>;

// The ids of the elements at and below root, in document order, repeats included.
std::vector<std::string> collectIds(pugi::xml_node root);

// Writes an SVG element and what the allow-list lets through, the way HTML sanitisers do:
// disallowed SVG elements go with their content, disallowed attributes go, and each kind
// of thing left out is named once. Other vocabularies (editor data, RDF) go silently, except
// XHTML, whose scripts a browser would run. Namespaces are tracked on a stack, so the cost
// is linear in the drawing whatever its depth.
class SvgWriter {
public:
    // entities, when given, are expanded in names of namespaces, values and text.
    explicit SvgWriter(const Entities* entities = nullptr) : entities_(entities) {}

    // Appends root as SVG to out with the SVG and XLink namespaces declared on it; each id
    // and each "#id" or url(#id) reference written as ids maps it. A repeated id is written
    // once. Returns false when root is no SVG element (nothing is written then).
    bool write(pugi::xml_node root, const IdMap& ids, std::string& out);

    // What was left out, each kind once ("<script>", "onload=", "href to 'javascript:'").
    const std::set<std::string>& dropped() const { return dropped_; }
    // Whether anything at all was left out or rewritten, silent drops included.
    bool changed() const { return changed_; }

private:
    std::string expand(std::string_view text);
    void declareAncestors(pugi::xml_node root);
    std::vector<std::string> declare(pugi::xml_node element);
    void undeclare(const std::vector<std::string>& prefixes);
    std::string_view namespaceOf(std::string_view qname);
    void writeAttributes(pugi::xml_node element, std::string_view local, bool regrouped, const IdMap& ids,
                         std::string& out);
    void drop(std::string what);
    bool hasAllowedReference(pugi::xml_node element, std::string_view local, const IdMap& ids);
    void dropReferences(pugi::xml_node element, std::string_view local, const IdMap& ids);

    const Entities* entities_;
    std::unordered_map<std::string, std::vector<std::string>> scopes_;  // prefix -> URIs, innermost last
    std::set<std::string> dropped_;
    std::unordered_set<std::string> writtenIds_;
    bool changed_ = false;
    bool emptyIsSvg_ = false;  // a file whose root declares no namespace at all
};

}  // namespace HTML::svg
