#include "TreeCheck.h"

#include <core/XmlSpace.h>

#include "TextPosition.h"

#include <xml/Dom.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Xml::Detail {

namespace {

class TreeChecker {
public:
    TreeChecker(const char* buffer, std::string_view text) : buffer_(buffer), text_(text) {}

    void run(const pugi::xml_document& tree);

private:
    // Offset in the text of a pointer into the parsed buffer; the text and buffer hold the same
    // bytes up to the point each value starts, so this is exact for starts of names and values.
    std::size_t offsetOf(const char* p) const { return static_cast<std::size_t>(p - buffer_); }
    bool inBuffer(const char* p) const { return p >= buffer_ && p < buffer_ + text_.size(); }

    void checkElement(pugi::xml_node element, int depth);
    void checkTopLevel(pugi::xml_node node);
    void checkDuplicates(pugi::xml_node element);
    void checkComment(const char* value);
    [[noreturn]] void fail(std::size_t offset, std::string reason) const
    {
        throwParseError(text_, offset, std::move(reason));
    }

    const char* buffer_;
    std::string_view text_;
    bool seenRoot_ = false;
    std::vector<std::pair<std::string_view, std::size_t>> names_;  // scratch for large elements
};

void TreeChecker::run(const pugi::xml_document& tree)
{
    pugi::xml_node node = tree.first_child();
    int depth = 1;
    while (node) {
        const pugi::xml_node_type type = node.type();
        if (depth == 1) checkTopLevel(node);
        if (type == pugi::node_element) {
            checkElement(node, depth);
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                ++depth;
                continue;
            }
        } else if (type == pugi::node_comment) {
            checkComment(node.value());
        }
        pugi::xml_node next = node.next_sibling();
        while (!next) {
            node = node.parent();
            if (--depth == 0) return;
            next = node.next_sibling();
        }
        node = next;
    }
}

void TreeChecker::checkTopLevel(pugi::xml_node node)
{
    pugi::xml_node_type type = node.type();
    if (type == pugi::node_element) {
        if (seenRoot_) fail(offsetOf(node.name()) - 1, "more than one root element");
        seenRoot_ = true;
        return;
    }
    if (type != pugi::node_pcdata && type != pugi::node_cdata) return;
    const char* value = node.value();
    std::size_t i = 0;
    while (value[i] && Core::isXmlSpace(value[i])) ++i;
    if (!value[i] && type == pugi::node_pcdata) return;
    // Place the fault at the first character that is not white space, in the raw text.
    std::size_t at = offsetOf(value);
    while (type == pugi::node_pcdata && at < text_.size() && Core::isXmlSpace(text_[at])) ++at;
    if (type == pugi::node_cdata) at -= 9;
    fail(at, seenRoot_ ? "text after the root element" : "text before the root element");
}

void TreeChecker::checkElement(pugi::xml_node element, int depth)
{
    if (depth > kMaxDepth)
        fail(offsetOf(element.name()) - 1, "elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
    checkDuplicates(element);
}

// XML 1.0 section 2.5; pugixml reads up to the first "-->" and lets these through.
void TreeChecker::checkComment(const char* value)
{
    if (!inBuffer(value)) return;
    std::string_view body(value);
    std::size_t dashes = body.find("--");
    if (dashes != std::string_view::npos) fail(offsetOf(value) + dashes, "'--' inside a comment");
    if (!body.empty() && body.back() == '-') fail(offsetOf(value) + body.size() - 1, "comment ends in '-'");
}

void TreeChecker::checkDuplicates(pugi::xml_node element)
{
    pugi::xml_attribute first = element.first_attribute();
    if (!first) return;
    // Most elements have a few attributes: their names, read once, compared pairwise.
    constexpr int kSmall = 16;
    const char* small[kSmall];
    int count = 0;
    for (pugi::xml_attribute a = first; a && count <= kSmall; a = a.next_attribute()) {
        if (count == kSmall) {
            ++count;
            break;
        }
        const char* name = a.name();
        for (int i = 0; i < count; ++i)
            if (small[i][0] == name[0] && std::strcmp(small[i], name) == 0)
                fail(offsetOf(name), "duplicate attribute '" + std::string(name) + "'");
        small[count++] = name;
    }
    if (count <= kSmall) return;
    names_.clear();
    std::size_t index = 0;
    for (pugi::xml_attribute a = first; a; a = a.next_attribute()) names_.emplace_back(a.name(), index++);
    std::sort(names_.begin(), names_.end());
    std::size_t repeat = std::string_view::npos;  // index of the earliest second occurrence
    for (std::size_t i = 1; i < names_.size(); ++i)
        if (names_[i].first == names_[i - 1].first) repeat = std::min(repeat, names_[i].second);
    if (repeat == std::string_view::npos) return;
    pugi::xml_attribute a = first;
    for (std::size_t i = 0; i < repeat; ++i) a = a.next_attribute();
    fail(offsetOf(a.name()), "duplicate attribute '" + std::string(a.name()) + "'");
}

}  // namespace

void checkTree(const pugi::xml_document& tree, const char* buffer, std::string_view text)
{
    TreeChecker(buffer, text).run(tree);
}

}  // namespace Xml::Detail
