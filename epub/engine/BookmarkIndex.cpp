#include "engine/BookmarkIndex.h"

#include "engine/FoTree.h"

namespace EPUB::engine {
namespace {

std::string titleText(Xml::ElementView bookmark)
{
    for (Xml::ElementView child = bookmark.firstChildElement(); child; child = child.nextSiblingElement()) {
        if (child.localNameUtf8() != "bookmark-title") continue;
        const Xml::Element* title = child.element();
        std::string text;
        for (char c : title ? textContent(title) : std::string()) {
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (space && (text.empty() || text.back() == ' ')) continue;
            text += space ? ' ' : c;
        }
        if (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    return {};
}

}  // namespace

BookmarkIndex::BookmarkIndex(const Xml::Element* bookmarkTree)
{
    if (!bookmarkTree) return;
    ElementWalk walk(bookmarkTree->view());
    while (Xml::ElementView bookmark = walk.next()) {
        if (bookmark.localNameUtf8() != "bookmark") continue;
        std::string_view destination = bookmark.attributeUtf8("internal-destination");
        if (!destination.empty() && first_.emplace(std::string(destination), count_).second) {
            destinations_.emplace_back(destination);
            int depth = 1;
            for (Xml::ElementView up = bookmark.parent(); up && up.localNameUtf8() == "bookmark"; up = up.parent())
                ++depth;
            depth_.emplace(std::string(destination), depth);
            title_.emplace(std::string(destination), titleText(bookmark));
        }
        ++count_;
    }
}

int BookmarkIndex::positionOf(std::string_view id) const
{
    auto found = first_.find(id);
    return found == first_.end() ? -1 : found->second;
}

int BookmarkIndex::depthOf(std::string_view id) const
{
    auto found = depth_.find(id);
    return found == depth_.end() ? 0 : found->second;
}

const std::string& BookmarkIndex::titleOf(std::string_view id) const
{
    static const std::string none;
    auto found = title_.find(id);
    return found == title_.end() ? none : found->second;
}

}  // namespace EPUB::engine
