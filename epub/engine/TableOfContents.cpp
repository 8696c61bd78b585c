/*
 * Returns the destination of the first bookmark that has one and passes a test on that
 * destination's prefix or, failing that, on its label.
 */
#include "engine/TableOfContents.h"

#include <string_view>

namespace EPUB::engine {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The label in lower case; it is plain text with its white space collapsed already.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool namesContents(const NavigationEntry& bookmark)
{
    const std::string_view destination = bookmark.destination;
    // The character after the prefix must not be a letter: "toc", "toc1" and "toc-a" pass, while
    // "tocsin" is left to the label test below.
    if (destination.starts_with("toc") && (destination.size() == 3 || !isLetter(destination[3]))) return true;
    const std::string label = lowered(bookmark.label);
    return label == "table of contents" || label == "contents";
}

}  // namespace

std::string tableOfContentsDestination(const NavigationTree& bookmarks)
{
    for (const NavigationEntry& bookmark : bookmarks)
        if (!bookmark.destination.empty() && namesContents(bookmark)) return bookmark.destination;
    return {};
}

}  // namespace EPUB::engine
