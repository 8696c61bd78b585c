#include "engine/BookMetadata.h"

#include "engine/FoTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {
namespace {

constexpr std::string_view kDefaultLanguage = "en-us";

std::string_view trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// dc:title holds an rdf:Alt and dc:creator an rdf:Seq of rdf:li, or plain text.
std::string xmpValue(const Xml::Element* property, bool allItems)
{
    std::string joined;
    bool anyItem = false;
    PreorderWalk walk(property);
    while (Xml::Node* node = walk.next()) {
        if (!isElementNamed(node, "li")) continue;
        walk.skipChildren();
        std::string item(trim(textContent(static_cast<Xml::Element*>(node))));
        if (item.empty()) continue;
        if (anyItem) joined += ", ";
        joined += item;
        anyItem = true;
        if (!allItems) break;
    }
    return anyItem ? joined : std::string(trim(textContent(property)));
}

void readXmp(const Xml::Element* root, std::string& title, std::string& author)
{
    const Xml::Element* declarations = firstChildNamed(root, "declarations");
    if (!declarations) return;
    PreorderWalk walk(declarations);
    while (Xml::Node* node = walk.next()) {
        if (!node->is_element() || !isElementNamed(node->get_parent(), "Description")) continue;
        const auto* property = static_cast<const Xml::Element*>(node);
        if (title.empty() && property->localNameUtf8() == "title")
            title = xmpValue(property, false);
        else if (author.empty() && property->localNameUtf8() == "creator")
            author = xmpValue(property, true);
    }
}

bool isLanguageTag(std::string_view tag)
{
    if (tag.empty() || tag.size() > 35 || tag == "none") return false;
    for (char c : tag) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

// xml:lang on the element, else its language[-country]; empty when it states none.
std::string statedLanguage(const Xml::Element* element)
{
    for (Xml::Attribute* attribute : element->get_attributes())
        if (attribute->nameUtf8() == "xml:lang" && isLanguageTag(trim(attribute->valueUtf8())))
            return std::string(trim(attribute->valueUtf8()));
    std::string_view language = trim(element->attributeUtf8("language"));
    if (!isLanguageTag(language)) return {};
    std::string tag(language);
    std::string_view country = trim(element->attributeUtf8("country"));
    if (isLanguageTag(country)) tag += "-" + std::string(country);
    return tag;
}

// The root's language, else the first page-sequence's (TEI's stylesheets set it there only).
std::string readLanguage(const Xml::Element* root)
{
    std::string language = statedLanguage(root);
    if (language.empty())
        if (std::vector<Xml::Element*> sequences = pageSequencesOf(root); !sequences.empty())
            language = statedLanguage(sequences.front());
    return language.empty() ? std::string(kDefaultLanguage) : language;
}

}  // namespace

BookMetadata readBookMetadata(const Xml::Element* root)
{
    std::string title, author;
    if (const Xml::Element* info = firstChildNamed(root, "info")) {
        title = std::string(info->attributeUtf8("title"));
        author = std::string(info->attributeUtf8("author"));
    }
    if (title.empty() || author.empty()) readXmp(root, title, author);
    BookMetadata metadata;
    metadata.title = Core::String(std::string_view(title));
    metadata.author = Core::String(std::string_view(author));
    metadata.language = Core::String(std::string_view(readLanguage(root)));
    return metadata;
}

}  // namespace EPUB::engine
