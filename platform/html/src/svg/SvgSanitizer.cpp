/*
 * Turns the bytes of an SVG file into a verdict and, where something had to go, a rewritten text.
 * sanitizeSvg parses the bytes and walks the top-level nodes, where DoctypeReader collects the
 * DOCTYPE's entities and judges the rest of it. The entities and the ids in the tree must be
 * gathered before SvgWriter starts, since it expands the one and checks references against the
 * other. What the walk and the writer left out is joined at the end.
 */
#include <html/SvgSanitizer.h>

#include "svg/SvgWriter.h"

#include <core/XmlSpace.h>

namespace HTML {

namespace {

using Core::isXmlSpace;

// Reads the DOCTYPE's text (what follows "<!DOCTYPE"): the entities a file may keep, and
// whether anything else is declared. Illustrator names its namespaces through entities; an
// external entity, a parameter entity or a DTD that is not the SVG one could reach a file
// outside the book, so such a DOCTYPE goes.
class DoctypeReader {
public:
    explicit DoctypeReader(std::string_view text) : text_(text) {}

    // Returns whether the DOCTYPE may stay. A refused declaration inside the brackets does not end
    // the reading, so a false result can still come with entities collected before and after it.
    bool read(svg::Entities& entities)
    {
        while (at_ < text_.size() && !isXmlSpace(text_[at_]) && text_[at_] != '[') ++at_;  // the root's name
        skipSpace();
        if (startsWith("PUBLIC")) {
            at_ += 6;
            std::string_view publicId = literal(), systemId = literal();
            if (!publicId.starts_with("-//W3C//DTD SVG") || !systemId.starts_with("http://www.w3.org/")) return false;
        } else if (startsWith("SYSTEM")) {
            at_ += 6;
            if (!literal().starts_with("http://www.w3.org/Graphics/SVG/")) return false;
        }
        skipSpace();
        if (at_ == text_.size()) return true;
        if (text_[at_] != '[') return false;
        ++at_;
        bool plain = true;
        for (skipSpace(); at_ < text_.size() && text_[at_] != ']'; skipSpace()) {
            if (startsWith("<!--")) {
                std::size_t end = text_.find("-->", at_ + 4);
                if (end == std::string_view::npos) return false;
                at_ = end + 3;
            } else if (startsWith("<!ENTITY")) {
                at_ += 8;
                // readEntity stands first because && would skip it once plain is false, and the
                // entity would be lost.
                plain = readEntity(entities) && plain;
            } else {
                plain = false;
                skipDeclaration();
            }
        }
        // Text that ran out before the ']' fails too.
        return plain && at_ < text_.size();
    }

private:
    bool startsWith(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }

    void skipSpace()
    {
        while (at_ < text_.size() && isXmlSpace(text_[at_])) ++at_;
    }

    // Returns the next quoted text and moves past it: for "ab" at 0 the closing quote is at 3, the
    // value is 2 long and at_ becomes 4. Without a quote only space is consumed; a missing end
    // quote takes the rest.
    std::string_view literal()
    {
        skipSpace();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return {};
        std::size_t end = text_.find(text_[at_], at_ + 1);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view value = text_.substr(at_ + 1, end - at_ - 1);
        at_ = std::min(end + 1, text_.size());
        return value;
    }

    // To just past the declaration's '>', quoted text skipped.
    void skipDeclaration()
    {
        for (char quote = 0; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++at_;
                return;
            }
        }
    }

    // Expects at_ just past "<!ENTITY". In x SYSTEM "u" the character after the name is S, not a
    // quote, so the entity is external and refused.
    bool readEntity(svg::Entities& entities)
    {
        skipSpace();
        std::size_t nameStart = at_;
        while (at_ < text_.size() && !isXmlSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '\'' &&
               text_[at_] != '>')
            ++at_;
        std::string_view name = text_.substr(nameStart, at_ - nameStart);
        skipSpace();
        bool internal = at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'');
        std::string_view value = internal ? literal() : std::string_view();
        skipSpace();
        bool closed = at_ < text_.size() && text_[at_] == '>';
        // A value with a reference or markup is refused because SvgWriter::expand does not search
        // replacement text again.
        if (!closed || !internal || name.empty() || name == "%" ||
            value.find_first_of("&%<") != std::string_view::npos) {
            skipDeclaration();
            return false;
        }
        ++at_;
        // emplace keeps the first value of a repeated name, as XML lets the first declaration
        // bind.
        entities.emplace(std::string(name), std::string(value));
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

SanitizedSvg sanitizeSvg(std::string_view bytes)
{
    SanitizedSvg result;
    pugi::xml_document document;
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_pi | pugi::parse_doctype | pugi::parse_declaration;
    if (!document.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_auto)) return result;

    svg::Entities entities;
    std::vector<std::string> dropped;
    bool changed = false;
    pugi::xml_node root;
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
        case pugi::node_element:
            if (root) return result;  // a second root: no document
            root = n;
            break;
        case pugi::node_doctype:
            // A refused DOCTYPE does not reject the file: entities it gave still serve the writer,
            // whose output has no DOCTYPE.
            if (!DoctypeReader(n.value()).read(entities)) {
                dropped.emplace_back("<!DOCTYPE> declarations");
                changed = true;
            }
            break;
        case pugi::node_pi:
            dropped.push_back("<?" + std::string(n.name()) + "?>");
            changed = true;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return result;  // text outside the root
        default:
            break;
        }
    }
    if (!root) return result;

    svg::IdMap ids;
    // Each id maps to itself, so names stay as they are and the map only tells the writer which
    // ids exist.
    for (std::string& id : svg::collectIds(root)) ids.emplace(id, id);
    svg::SvgWriter writer(&entities);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (!writer.write(root, ids, out)) return result;
    result.wellFormed = true;
    result.dropped.assign(writer.dropped().begin(), writer.dropped().end());
    result.dropped.insert(result.dropped.end(), dropped.begin(), dropped.end());
    // An accepted DOCTYPE is no change in itself; when nothing else changed either, rewritten is
    // not assigned.
    if (changed || writer.changed()) result.rewritten = std::move(out);
    return result;
}

}  // namespace HTML
