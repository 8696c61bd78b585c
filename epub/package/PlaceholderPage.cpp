/*
 * Builds the page through xhtmlPage without a stylesheet, using "Untitled" for an empty title and
 * one empty div as the body's sole element.
 */
#include "package/PlaceholderPage.h"

#include "package/XhtmlPage.h"

namespace EPUB {

std::string placeholderPage(HTML::DocumentForm form, const Core::String& title, const Core::String& language)
{
    return xhtmlPage(form, title.empty() ? Core::String("Untitled") : title, language, {},
                     [](Core::IO::XmlWriter& writer) {
                         writer.beginElement("div");
                         writer.endElement();
                     });
}

}  // namespace EPUB
