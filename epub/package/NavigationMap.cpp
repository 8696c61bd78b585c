#include "package/NavigationMap.h"

#include <xml/Dom.h>

#include <cstddef>
#include <string_view>
#include <utility>

namespace EPUB {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// All text below the element, white space collapsed and trimmed: the NCX label is plain text.
std::string plainText(const Xml::Element& element)
{
    std::string text;
    bool pendingSpace = false;
    std::vector<std::pair<Xml::NodeList, std::size_t>> stack;
    stack.emplace_back(element.get_children(), 0);
    while (!stack.empty()) {
        auto& [children, next] = stack.back();
        if (next == children.size()) {
            stack.pop_back();
            continue;
        }
        const Xml::Node* node = children[next++];
        if (node->is_element()) {
            stack.emplace_back(node->get_children(), 0);  // invalidates children and next
            continue;
        }
        const auto* content = node->is_text() ? dynamic_cast<const Xml::ContentNode*>(node) : nullptr;
        if (!content) continue;
        for (char c : content->contentUtf8()) {
            if (isXmlSpace(c)) {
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
    if (titles.empty()) return {};
    return plainText(static_cast<const Xml::Element&>(*titles.front()));
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

NavigationMap buildNavigationMap(const Xml::Element& bookmarkTree, const NavigationTargets& targets)
{
    NavigationMap map;
    std::unordered_map<std::string, int> playOrders;
    struct Level {
        Xml::NodeList bookmarks;
        std::size_t next;
    };
    std::vector<Level> stack;
    stack.push_back({bookmarkTree.get_children("bookmark"), 0});
    int count = 0;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.bookmarks.size()) {
            stack.pop_back();
            continue;
        }
        const auto& bookmark = static_cast<const Xml::Element&>(*level.bookmarks[level.next++]);
        const int depth = static_cast<int>(stack.size());
        ++count;

        std::string src;
        const std::string destination = trimmed(bookmark.attributeUtf8("internal-destination"));
        if (auto target = targets.byDestination->find(destination); target != targets.byDestination->end())
            src = target->second;
        else if (targets.byDestination->empty() && static_cast<std::size_t>(count) <= targets.filesByIndex->size())
            src = (*targets.filesByIndex)[static_cast<std::size_t>(count) - 1];
        if (!src.empty() && targets.packageFiles && !targets.packageFiles->count(src.substr(0, src.find('#'))))
            src.clear();
        if (src.empty()) src = map.points.empty() ? targets.firstFile : map.points.back().src;

        auto order = playOrders.emplace(src, static_cast<int>(playOrders.size()) + 1).first->second;
        map.points.push_back({"id-" + std::to_string(count), depth, labelOf(bookmark), src, order, destination});
        if (depth > map.depth) map.depth = depth;
        stack.push_back({bookmark.get_children("bookmark"), 0});
    }
    return map;
}

NavigationMap singlePointMap(const std::string& label, const std::string& src)
{
    NavigationMap map;
    map.points.push_back({"root", 1, label, src, 1});
    return map;
}

}  // namespace EPUB
