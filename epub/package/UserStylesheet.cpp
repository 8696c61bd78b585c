#include "package/UserStylesheet.h"

namespace EPUB {

bool linkUserStylesheet(std::string& xhtml)
{
    // The head comes before any content, and markup inside it never holds "</head>" as text.
    const std::size_t end = xhtml.find("</head>");
    if (end == std::string::npos) return false;
    xhtml.insert(end, "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + std::string(kUserStylesheetName) + "\"/>");
    return true;
}

}  // namespace EPUB
