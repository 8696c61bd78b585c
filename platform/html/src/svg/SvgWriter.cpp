/*
 * Serialises a pugixml tree to SVG text, keeping what the allow-list functions accept. For an
 * element, write pushes its namespace declarations onto scopes_, judges its name and references,
 * writes the start tag through writeAttributes, and pops the declarations when the element ends or
 * is dropped. Values pass through expand before they are judged, so the checks see entities
 * resolved. drop and changed_ record what was left out for the caller to read afterwards.
 */
#include "svg/SvgWriter.h"

#include "output/HtmlText.h"
#include "reader/FoNames.h"

namespace HTML::svg {

namespace {

// The prefix an xmlns attribute declares ("" for the default), or nothing for another attribute.
bool declaredPrefix(std::string_view attribute, std::string_view& prefix)
{
    if (attribute == "xmlns") {
        prefix = {};
        return true;
    }
    if (attribute.starts_with("xmlns:")) {
        prefix = attribute.substr(6);
        return true;
    }
    return false;
}

// An element not listed here, such as linearGradient, is written even when its href is refused;
// writeAttributes then drops that attribute alone.
bool needsReference(std::string_view local)
{
    return local == "a" || local == "use" || local == "image" || local == "tref" || local == "textPath" ||
           local == "feImage" || local == "glyphRef";
}

}  // namespace

// One passing href is enough; an empty fault means allowed. The element must have gone through
// declare first, or a prefix it declares itself would not resolve to XLink.
bool SvgWriter::hasAllowedReference(pugi::xml_node element, std::string_view local, const IdMap& ids)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        // Plain href is compared by name because namespaceOf gives an unprefixed name the default
        // namespace, which in XML does not apply to attributes.
        bool href = name == "href" || (localName(name) == "href" && namespaceOf(name) == kXlinkNamespace);
        if (href && attributeFault(local, name == "href" ? "href" : "xlink:href", expand(a.value()), ids).empty())
            return true;
    }
    return false;
}

// Call only after hasAllowedReference returned false: an accepted href has no fault, and would add
// an empty entry to dropped_.
void SvgWriter::dropReferences(pugi::xml_node element, std::string_view local, const IdMap& ids)
{
    bool any = false;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        bool href = name == "href" || (localName(name) == "href" && namespaceOf(name) == kXlinkNamespace);
        if (!href) continue;
        any = true;
        drop(attributeFault(local, name == "href" ? "href" : "xlink:href", expand(a.value()), ids));
    }
    if (!any) drop("<" + std::string(local) + "> without href");
}

std::vector<std::string> collectIds(pugi::xml_node root)
{
    std::vector<std::string> ids;
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() != pugi::node_element) continue;
        // pugixml gives "" for a missing attribute, so an absent id and an empty one are skipped
        // alike. The id stays unexpanded, the form writeAttributes looks up.
        if (const char* id = n.attribute("id").value(); *id) ids.emplace_back(id);
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    return ids;
}

// Replaces declared entities in one pass. With ns standing for u, "&ns;x" has its semicolon at 3,
// so u is appended, the scan goes on at 4 and the result is "ux". Without an entity map the text
// comes back as it is.
std::string SvgWriter::expand(std::string_view text)
{
    if (!entities_ || text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (semicolon != std::string_view::npos) {
            auto found = entities_->find(std::string(text.substr(i + 1, semicolon - i - 1)));
            if (found != entities_->end()) {
                out += found->second;
                i = semicolon;
                continue;
            }
            // An entity the file never declared: a reader could not parse the file as it is.
            changed_ = true;
        }
        out += text[i];
    }
    return out;
}

void SvgWriter::declareAncestors(pugi::xml_node root)
{
    std::vector<pugi::xml_node> ancestors;
    for (pugi::xml_node n = root.parent(); n && n.type() == pugi::node_element; n = n.parent()) ancestors.push_back(n);
    // Outermost first, so that the nearest declaration of a prefix ends up last and wins.
    for (auto n = ancestors.rbegin(); n != ancestors.rend(); ++n) declare(*n);
}

// For an element being written, the returned prefixes must go to undeclare once, or names after it
// would resolve through its declarations.
std::vector<std::string> SvgWriter::declare(pugi::xml_node element)
{
    std::vector<std::string> prefixes;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view prefix;
        if (!declaredPrefix(a.name(), prefix)) continue;
        prefixes.emplace_back(prefix);
        scopes_[prefixes.back()].push_back(expand(a.value()));
    }
    return prefixes;
}

void SvgWriter::undeclare(const std::vector<std::string>& prefixes)
{
    for (const std::string& prefix : prefixes) scopes_[prefix].pop_back();
}

// The view points into a string held by scopes_, so it must be used before undeclare pops that
// string. xmlns="" gives "" even when emptyIsSvg_ is set, since its empty URI is found on the
// stack.
std::string_view SvgWriter::namespaceOf(std::string_view qname)
{
    std::string_view prefix = namePrefix(qname);
    auto found = scopes_.find(std::string(prefix));
    if (found == scopes_.end() || found->second.empty()) return prefix.empty() && emptyIsSvg_ ? kSvgNamespace : "";
    return found->second.back();
}

void SvgWriter::drop(std::string what)
{
    changed_ = true;
    dropped_.insert(std::move(what));
}

void SvgWriter::writeAttributes(pugi::xml_node element, std::string_view local, bool regrouped, const IdMap& ids,
                                std::string& out)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        std::string_view prefix = namePrefix(name);
        // Declarations are not copied: elements are written without a prefix and attributes only
        // with xlink: or xml:, so the two namespaces on the root suffice.
        if (name == "xmlns" || prefix == "xmlns") continue;
        std::string written;
        if (prefix.empty() || prefix == "xml") {
            written = std::string(name);
        } else if (namespaceOf(name) == kXlinkNamespace) {
            written = "xlink:" + std::string(localName(name));
        } else {
            changed_ = true;  // another vocabulary's annotation
            continue;
        }
        std::string value = expand(a.value());
        if (regrouped && (written == "target" || written.starts_with("xlink:") || written == "href")) {
            // An <a> without a link that may stay, now a group: its link attributes go.
            if (std::string fault = attributeFault("a", written, value, ids); !fault.empty()) drop(std::move(fault));
            continue;
        }
        if (std::string fault = attributeFault(local, written, value, ids); !fault.empty()) {
            drop(std::move(fault));
            continue;
        }
        if (written == "id") {
            // Every id the drawing names was given its written form before writing; one that was
            // not (an empty id) names nothing and would not be an id at all.
            auto found = ids.find(a.value());
            if (found == ids.end()) {
                changed_ = true;
                continue;
            }
            value = found->second;
            // The written form is compared, and the set belongs to the writer, so a later write
            // call also skips ids already used.
            if (!writtenIds_.insert(value).second) {
                changed_ = true;  // a repeated id: references find the first
                continue;
            }
        } else if (value.find('#') != std::string::npos) {
            value = renamedReferences(value, ids);
        }
        out += ' ';
        out += written;
        out += "=\"";
        appendEscapedAttribute(out, value);
        out += '"';
    }
}

bool SvgWriter::write(pugi::xml_node root, const IdMap& ids, std::string& out)
{
    declareAncestors(root);
    {
        // Declares the root briefly to see whether its name has a namespace; the loop declares it
        // again. With no default namespace in scope, a plain svg root makes its unprefixed
        // descendants count as SVG.
        std::vector<std::string> rootPrefixes = declare(root);
        emptyIsSvg_ =
            localName(root.name()) == "svg" && namespaceOf(root.name()).empty() && namePrefix(root.name()).empty();
        undeclare(rootPrefixes);
    }
    // One pending visit. An element is pushed again with close set, to write its end tag after its
    // children; nesting costs heap, not call stack.
    struct Step {
        pugi::xml_node node;
        bool close;
        std::vector<std::string> prefixes;  // declared by the element, undone at its end
        bool regrouped = false;             // an <a> written as <g>
    };
    std::vector<Step> steps;
    steps.push_back({root, false, {}, false});
    bool first = true;
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        pugi::xml_node n = step.node;
        if (step.close) {
            out += "</";
            out += step.regrouped ? std::string_view("g") : localName(n.name());
            out += '>';
            undeclare(step.prefixes);
            continue;
        }
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            appendEscapedText(out, expand(n.value()));
            continue;
        }
        if (n.type() != pugi::node_element) {
            if (n.type() == pugi::node_pi || n.type() == pugi::node_declaration || n.type() == pugi::node_doctype)
                changed_ = true;
            continue;
        }
        // Must come before namespaceOf, as an element may declare the prefix of its own name.
        std::vector<std::string> prefixes = declare(n);
        std::string_view ns = namespaceOf(n.name());
        std::string_view local = localName(n.name());
        bool allowed = ns == kSvgNamespace && isAllowedElement(local);
        if (allowed && local == "style") {
            std::string css;
            // A sheet can be split over text and CDATA nodes, so it is judged as one string; a
            // check node by node could miss a fault across a boundary.
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) css += expand(c.value());
            if (std::string fault = styleSheetFault(css, ids); !fault.empty()) {
                drop(std::move(fault));
                undeclare(prefixes);
                continue;
            }
        }
        if (!allowed) {
            if (first) {
                undeclare(prefixes);
                return false;
            }
            if (ns == kSvgNamespace)
                drop("<" + std::string(local) + ">");
            else if (ns == kXhtmlNamespace)
                drop("XHTML <" + std::string(local) + ">");
            else
                changed_ = true;
            undeclare(prefixes);
            continue;
        }
        // SVG requires the reference of these: without one that may stay, the element shows
        // nothing (and a link is only a group).
        bool unlinked = needsReference(local) && !hasAllowedReference(n, local, ids);
        if (unlinked && local != "a") {
            dropReferences(n, local, ids);
            undeclare(prefixes);
            continue;
        }
        if (unlinked) local = "g";
        out += '<';
        out += local;
        if (first) {
            out += " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
            first = false;
        }
        writeAttributes(n, local, unlinked, ids, out);
        out += '>';
        steps.push_back({n, true, std::move(prefixes), unlinked});
        // Pushed last to first, above the end step: for g holding a and b, the stack yields a with
        // its content, then b, then the end of g.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) steps.push_back({c, false, {}, false});
    }
    return true;
}

}  // namespace HTML::svg
