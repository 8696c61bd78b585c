#include "engine/BookmarkIndex.h"

#include "engine/FoTree.h"

namespace EPUB::engine {

BookmarkIndex::BookmarkIndex(const Xml::Element* bookmarkTree)
{
    if (!bookmarkTree) return;
    ElementWalk walk(bookmarkTree->view());
    while (Xml::ElementView bookmark = walk.next()) {
        if (bookmark.localNameUtf8() != "bookmark") continue;
        std::string_view destination = bookmark.attributeUtf8("internal-destination");
        if (!destination.empty() && first_.emplace(std::string(destination), count_).second)
            destinations_.emplace_back(destination);
        ++count_;
    }
}

int BookmarkIndex::positionOf(std::string_view id) const
{
    auto found = first_.find(id);
    return found == first_.end() ? -1 : found->second;
}

}  // namespace EPUB::engine
