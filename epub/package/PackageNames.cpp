/*
 * Two checks on names inside the package, one for characters and forms that file systems reject or
 * treat specially, one for clashes with the package's own files.
 */
#include "package/PackageNames.h"

#include <core/AsciiCase.h>

#include <string>

namespace EPUB {

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.front() == '.' || name.back() == ' ') return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and count as control
    // characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
        case '/':
        case '\\':
        case ':':
        case '<':
        case '>':
        case '"':
        case '|':
        case '?':
        case '*':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool isReservedPackageName(std::string_view name)
{
    // Folded because "Images" and "images" collide on case-insensitive file systems.
    const std::string folded = Core::asciiLower(name);
    return folded == "epb.opf" || folded == "epb.ncx" || folded == "images" || folded == "cover.xhtml" ||
           folded == "nav.xhtml" || folded == "user.css";
}

}  // namespace EPUB
