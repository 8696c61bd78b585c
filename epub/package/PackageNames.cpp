#include "package/PackageNames.h"

#include <string>

namespace EPUB {

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.front() == '.' || name.back() == ' ') return false;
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
    const std::string folded = foldCase(name);
    return folded == "epb.opf" || folded == "epb.ncx" || folded == "images" || folded == "cover.xhtml" ||
           folded == "nav.xhtml" || folded == "user.css";
}

std::string foldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace EPUB
