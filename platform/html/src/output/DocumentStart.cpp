/*
 * Builds the opening of an XHTML file, from the XML declaration to the html start tag, with the
 * doctype and namespaces of the chosen form; the html element is left open for the caller to fill
 * and close.
 */
#include <html/HTMLEngine.h>

#include "output/HtmlText.h"

namespace HTML {

std::string documentStart(DocumentForm form, std::string_view language)
{
    std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (form == DocumentForm::Xhtml11) {
        start += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                 "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
                 "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"";
        appendEscapedAttribute(start, language);
    } else {
        // Both language attributes: HTML readers look at lang, XML ones at xml:lang.
        start += "<!DOCTYPE html>\n"
                 "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"";
        appendEscapedAttribute(start, language);
        start += "\" xml:lang=\"";
        appendEscapedAttribute(start, language);
    }
    // Both branches stop inside a language attribute, so this closes either one.
    start += "\">";
    return start;
}

}  // namespace HTML
