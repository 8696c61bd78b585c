#include "engine/XhtmlEstimate.h"

#include <string_view>
#include <vector>

namespace EPUB::engine {
namespace {

// Bytes an element's tags and class add to its XHTML, about: "<p class="c12">" and "</p>".
constexpr std::size_t kTagBytes = 24;
// A listing line is an element of its own: its tags and class.
constexpr std::size_t kLineBytes = 32;
// A tab becomes this many spaces.
constexpr std::size_t kTabBytes = 8;

// What the text adds to its XHTML beyond its own bytes. One pass for all the characters
// counted: every character of the book's text goes through here, on the caller's thread.
std::size_t textGrowth(std::string_view text, bool linefeedsKept)
{
    std::size_t ampersands = 0, brackets = 0, tabs = 0, linefeeds = 0;
    for (const char c : text) {
        ampersands += c == '&';
        brackets += (c == '<') + (c == '>');
        tabs += c == '\t';
        linefeeds += c == '\n';
    }
    // As XHTML writes it: "&amp;", "&lt;", "&gt;".
    return 4 * ampersands + 3 * brackets + (kTabBytes - 1) * tabs + (linefeedsKept ? kLineBytes * linefeeds : 0);
}

}  // namespace

bool keepsLinefeeds(Xml::ElementView element, bool parentKeeps)
{
    if (std::string_view treatment = element.attributeUtf8("linefeed-treatment"); !treatment.empty())
        return treatment == "preserve";
    if (std::string_view space = element.attributeUtf8("white-space"); !space.empty())
        return space == "pre" || space == "pre-wrap" || space == "pre-line";
    return parentKeeps;
}

bool flowKeepsLinefeeds(const Xml::Element* flow)
{
    std::vector<Xml::ElementView> holders;
    for (Xml::ElementView holder = flow->view().parent(); holder; holder = holder.parent()) holders.push_back(holder);
    bool keeps = false;
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder) keeps = keepsLinefeeds(*holder, keeps);
    return keepsLinefeeds(flow->view(), keeps);
}

std::size_t estimatedBytes(Xml::ElementView element, bool linefeedsKept)
{
    std::size_t bytes = kTagBytes + 2 * element.attributeUtf8("id").size();
    // An internal link also names the file its target is in.
    if (std::size_t destination = element.attributeUtf8("internal-destination").size()) bytes += destination + 32;
    bytes += element.attributeUtf8("external-destination").size();
    for (Xml::NodeView node = element.firstChild(); node; node = node.nextSibling())
        if (node.isText()) {
            const std::string_view text = node.contentUtf8();
            bytes += text.size() + textGrowth(text, linefeedsKept);
        }
    return bytes;
}

}  // namespace EPUB::engine
