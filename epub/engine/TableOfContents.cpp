#include "engine/TableOfContents.h"

#include "engine/FoTree.h"

#include <string_view>

namespace EPUB::engine {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lowered(std::string_view text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

bool namesContents(std::string_view destination, const Xml::Element* bookmark)
{
    if (destination.starts_with("toc") && (destination.size() == 3 || !isLetter(destination[3]))) return true;
    const Xml::Element* title = firstChildNamed(bookmark, "bookmark-title");
    if (!title) return false;
    const std::string text = lowered(textContent(title));
    return text == "table of contents" || text == "contents";
}

}  // namespace

std::string tableOfContentsDestination(const Xml::Element* bookmarkTree)
{
    if (!bookmarkTree) return {};
    PreorderWalk walk(bookmarkTree);
    while (Xml::Node* node = walk.next()) {
        if (!isElementNamed(node, "bookmark")) continue;
        const auto* bookmark = static_cast<const Xml::Element*>(node);
        std::string_view destination = bookmark->attributeUtf8("internal-destination");
        if (!destination.empty() && namesContents(destination, bookmark)) return std::string(destination);
    }
    return {};
}

}  // namespace EPUB::engine
