/*
 * Flattens the bookmark tree into one pre-order list and answers lookups by destination id. The
 * constructor does all the reading; first_ maps a destination to its index in navigation_, where
 * depthOf and titleOf find the rest through positionOf.
 */
#include "engine/BookmarkIndex.h"

#include "engine/FoTree.h"

#include <core/XmlSpace.h>

#include <utility>

namespace EPUB::engine {
namespace {

// All text below the element, white space collapsed and trimmed: the NCX label is plain text.
std::string plainText(const Xml::Element& element)
{
    std::string text;
    bool pendingSpace = false;
    PreorderWalk walk(&element);
    while (Xml::Node* node = walk.next()) {
        const auto* content = node->is_text() ? dynamic_cast<const Xml::ContentNode*>(node) : nullptr;
        if (!content) continue;
        for (char c : content->contentUtf8()) {
            if (Core::isXmlSpace(c)) {
                // A run of white space is only remembered, and written when another character
                // follows, even in a later text node. So "  A \n B " gives "A B": leading space is
                // dropped while text is empty, trailing space is never written.
                pendingSpace = !text.empty();
                continue;
            }
            if (pendingSpace) text += ' ';
            pendingSpace = false;
            text += c;
        }
    }
    return text;
}

std::string labelOf(const Xml::Element& bookmark)
{
    Xml::NodeList titles = bookmark.get_children("bookmark-title");
    // A bookmark without a title stays in the list, with an empty label.
    if (titles.empty()) return {};
    return plainText(static_cast<const Xml::Element&>(*titles.front()));
}

}  // namespace

BookmarkIndex::BookmarkIndex(const Xml::Element* bookmarkTree)
{
    if (!bookmarkTree) return;
    struct Level {
        Xml::NodeList bookmarks;
        std::size_t next;
    };
    std::vector<Level> stack;
    stack.push_back({bookmarkTree->get_children("bookmark"), 0});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.bookmarks.size()) {
            stack.pop_back();
            continue;
        }
        const auto& bookmark = static_cast<const Xml::Element&>(*level.bookmarks[level.next++]);
        const int position = static_cast<int>(navigation_.size());
        std::string destination(Core::trimXmlSpace(bookmark.attributeUtf8("internal-destination")));
        // emplace refuses an id already present, so the first bookmark keeps it and destinations_
        // gets no duplicate.
        if (!destination.empty() && first_.emplace(destination, position).second) destinations_.push_back(destination);
        // The stack holds one level per open ancestor list, so its size is the depth: 1 for a top
        // bookmark, 2 for its child.
        navigation_.push_back({static_cast<int>(stack.size()), labelOf(bookmark), std::move(destination)});
        stack.push_back({bookmark.get_children("bookmark"), 0});  // invalidates level
    }
}

int BookmarkIndex::positionOf(std::string_view id) const
{
    auto found = first_.find(id);
    return found == first_.end() ? -1 : found->second;
}

int BookmarkIndex::depthOf(std::string_view id) const
{
    const int position = positionOf(id);
    return position < 0 ? 0 : navigation_[static_cast<std::size_t>(position)].depth;
}

const std::string& BookmarkIndex::titleOf(std::string_view id) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    const int position = positionOf(id);
    return position < 0 ? none : navigation_[static_cast<std::size_t>(position)].label;
}

}  // namespace EPUB::engine
