/*
 * Answers questions about FO attribute names from the property and shorthand tables, without
 * needing a document.
 */
#include <html/HTMLEngine.h>

#include "properties/PropertyTable.h"
#include "properties/Shorthands.h"

namespace HTML {

bool isInheritedProperty(std::string_view attributeName)
{
    // A property name is answered here; shorthands are looked up only when this finds nothing.
    if (auto id = propertyByName(attributeName)) return propertyInfo(*id).inherited;
    // The shorthands that set only inherited properties.
    if (auto shorthand = shorthandByName(attributeName))
        return *shorthand == ShorthandId::Font || *shorthand == ShorthandId::WhiteSpace ||
               *shorthand == ShorthandId::XmlLang;
    return false;
}

bool shorthandSets(std::string_view shorthandName, std::string_view value, std::string_view propertyName)
{
    auto shorthand = shorthandByName(shorthandName);
    auto property = propertyByName(propertyName);
    if (!shorthand || !property) return false;
    std::array<std::string_view, kShorthandCount> texts{};
    // Only the named shorthand gets a text; the other slots stay empty, so the expansion has this
    // one value to work from.
    texts[static_cast<std::size_t>(*shorthand)] = value;
    ShorthandValues expanded{};
    expandShorthands(texts, expanded);
    return !expanded[index(*property)].empty();
}

}  // namespace HTML
