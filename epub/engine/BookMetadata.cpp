#include "engine/BookMetadata.h"

#include "engine/FoTree.h"

#include <core/LanguageTag.h>
#include <core/XmlSpace.h>

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {
namespace {

constexpr std::string_view kDefaultLanguage = "en-us";

using Core::trimXmlSpace;

// dc:title holds an rdf:Alt and dc:creator an rdf:Seq of rdf:li, or plain text.
std::string xmpValue(const Xml::Element* property, bool allItems)
{
    std::string joined;
    bool anyItem = false;
    PreorderWalk walk(property);
    while (Xml::Node* node = walk.next()) {
        if (!isElementNamed(node, "li")) continue;
        walk.skipChildren();
        std::string item(trimXmlSpace(textContent(static_cast<Xml::Element*>(node))));
        if (item.empty()) continue;
        if (anyItem) joined += ", ";
        joined += item;
        anyItem = true;
        if (!allItems) break;
    }
    return anyItem ? joined : std::string(trimXmlSpace(textContent(property)));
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

// xml:lang on the element, else its language with country; empty when it states none. A value
// that is no language tag (FO's "none" among them) is passed over.
std::string statedLanguage(const Xml::Element* element)
{
    for (Xml::Attribute* attribute : element->get_attributes())
        if (attribute->nameUtf8() == "xml:lang")
            if (std::string tag = Core::normalizedLanguageTag(attribute->valueUtf8()); !tag.empty()) return tag;
    return Core::languageWithCountry(element->attributeUtf8("language"), element->attributeUtf8("country"));
}

// The root's language, else the first page-sequence's (TEI's stylesheets set it there only);
// empty when neither states one.
std::string readLanguage(const Xml::Element* root)
{
    std::string language = statedLanguage(root);
    if (language.empty())
        if (std::vector<Xml::Element*> sequences = pageSequencesOf(root); !sequences.empty())
            language = statedLanguage(sequences.front());
    return language;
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
    const std::string language = readLanguage(root);
    metadata.languageStated = !language.empty();
    metadata.language = Core::String(std::string_view(metadata.languageStated ? language : kDefaultLanguage));
    return metadata;
}

}  // namespace EPUB::engine
