#include <html/HTMLEngine.h>

#include "properties/PropertyTable.h"

namespace HTML {

bool isInheritedProperty(std::string_view attributeName)
{
    if (auto id = propertyByName(attributeName)) return propertyInfo(*id).inherited;
    // The shorthands that set only inherited properties.
    if (auto shorthand = shorthandByName(attributeName))
        return *shorthand == ShorthandId::Font || *shorthand == ShorthandId::WhiteSpace ||
               *shorthand == ShorthandId::XmlLang;
    return false;
}

}  // namespace HTML
