#include "TreeCheck.h"

#include <core/XmlSpace.h>

#include "InParts.h"
#include "SubtreeRuns.h"
#include "TextPosition.h"

#include <xml/Dom.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace Xml::Detail {

namespace {

// The parsed text holds the elements in document order, which the walk follows: the start
// tags a kilobyte on, whose attribute names it will compare, are loaded while it works here
// (else most of its time is spent waiting for them).
inline void prefetchAhead(const char* name)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(name) + 1024));
#else
    (void)name;
#endif
}

class TreeChecker {
public:
    TreeChecker(const char* buffer, std::string_view text) : buffer_(buffer), text_(text) {}

    void run(const pugi::xml_document& tree);
    // Checks the top-level nodes, and each element of more than `target` bytes alone; gives
    // the runs of smaller subtrees left to check, of about `target` bytes each.
    std::vector<SiblingRun> split(const pugi::xml_document& tree, std::size_t target);
    void check(const SiblingRun& run);

private:
    // Checks `top` and every node below it.
    void walk(pugi::xml_node top, int depth);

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
    for (pugi::xml_node node = tree.first_child(); node; node = node.next_sibling()) {
        checkTopLevel(node);
        walk(node, 1);
    }
}

void TreeChecker::walk(pugi::xml_node top, int depth)
{
    pugi::xml_node node = top;
    for (;;) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            prefetchAhead(node.name());
            checkElement(node, depth);
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                ++depth;
                continue;
            }
        } else if (type == pugi::node_comment) {
            checkComment(node.value());
        }
        for (;;) {
            if (node == top) return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
        }
    }
}

std::vector<SiblingRun> TreeChecker::split(const pugi::xml_document& tree, std::size_t target)
{
    std::vector<SiblingRun> runs;
    for (pugi::xml_node node = tree.first_child(); node; node = node.next_sibling()) {
        checkTopLevel(node);  // so only one root element is cut
        if (node.type() != pugi::node_element) {
            walk(node, 1);
            continue;
        }
        checkElement(node, 1);
        runs = cutIntoRuns(node, 1, text_.size(), target, buffer_, [this](pugi::xml_node element, int depth) {
            checkElement(element, depth);
            return true;
        });
    }
    return runs;
}

void TreeChecker::check(const SiblingRun& run)
{
    for (pugi::xml_node node = run.first; node != run.stop; node = node.next_sibling()) walk(node, run.depth);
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
    // A value outside the buffer, such as the "" pugixml returns when a node has none, has no
    // offset in the text.
    if (!inBuffer(value)) return;
    std::string_view body(value);
    std::size_t dashes = body.find("--");
    if (dashes != std::string_view::npos) fail(offsetOf(value) + dashes, "'--' inside a comment");
    // Catches <!-- a--->: the first "-->" starts at the second dash, which leaves " a-" as the
    // value, with no "--" in it.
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

bool passesTreeCheck(const pugi::xml_document& tree, const char* buffer, std::string_view text, unsigned threads)
{
    try {
        if (threads <= 1 || text.size() < kLeastSplitBytes) {
            checkTree(tree, buffer, text);
            return true;
        }
        const std::vector<SiblingRun> runs = TreeChecker(buffer, text).split(tree, runTargetFor(text.size(), threads));
        // Each thread takes every threads-th run: sizes about equal, their order irrelevant.
        std::vector<char> failed(threads, 0);
        std::vector<std::exception_ptr> errors(threads);
        runInParts(threads, [&](unsigned part) {
            try {
                TreeChecker checker(buffer, text);
                for (std::size_t i = part; i < runs.size(); i += threads) checker.check(runs[i]);
            } catch (const ParseException&) {
                failed[part] = 1;
            } catch (...) {
                errors[part] = std::current_exception();
            }
        });
        for (const std::exception_ptr& error : errors)
            if (error) std::rethrow_exception(error);
        return std::find(failed.begin(), failed.end(), 1) == failed.end();
    } catch (const ParseException&) {
        return false;
    }
}

}  // namespace Xml::Detail
