/*
 * Builds the markup of a page holding a single image, with the style rules that fit it to the
 * screen; xhtmlPage supplies the frame around the body written here.
 */
#include "package/CoverPage.h"

#include "package/XhtmlPage.h"

namespace EPUB {

std::string coverPage(HTML::DocumentForm form, std::string_view imageHref, const Core::String& title,
                      const Core::String& language)
{
    // CSS 2.1 only: Adobe's engine drops a stylesheet with newer constructs.
    const std::string_view css = "body{margin:0;padding:0;text-align:center}"
                                 "div{margin:0;padding:0}img{max-width:100%;max-height:100%}";
    return xhtmlPage(form, "Cover", language, css, [&](Core::IO::XmlWriter& writer) {
        writer.beginElement("div");
        writer.beginElement("img");
        writer.addAttributeUtf8("src", imageHref);
        // The alt text is never left empty, so the image does not count as one without a text
        // alternative.
        writer.addAttribute("alt", title.empty() ? Core::String("Cover") : title);
        writer.endElement();
        writer.endElement();
    });
}

}  // namespace EPUB
