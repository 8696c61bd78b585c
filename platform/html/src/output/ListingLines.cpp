#include "output/ListingLines.h"

#include <vector>

namespace HTML {
namespace {

constexpr std::string_view kLineEnd = "</span>";  // of a line, and of the listing

std::string_view nameOf(std::string_view tag)
{
    const std::size_t begin = tag[1] == '/' ? 2 : 1;
    const std::size_t end = tag.find_first_of(" />", begin);
    return tag.substr(begin, end - begin);
}

bool opensAcrossLines(std::string_view name) { return name == "span" || name == "a" || name == "bdo"; }
bool standsAlone(std::string_view name) { return name == "br" || name == "img"; }

// The start tag without its id attribute: the first piece of the element keeps it.
std::string withoutId(std::string_view tag)
{
    const std::size_t at = tag.find(" id=\"");
    if (at == std::string_view::npos) return std::string(tag);
    const std::size_t end = tag.find('"', at + 5);
    return std::string(tag.substr(0, at)) + std::string(tag.substr(end + 1));
}

struct OpenElement {
    std::string tag;  // its start tag as written
    std::string name;
    bool written = false;  // a piece of it stands in the output
};

}  // namespace

bool splitListingLines(std::string& html, std::size_t from, std::string_view listingStart, std::string_view lineStart)
{
    std::string out(listingStart);
    out.reserve(html.size() - from + 64);
    std::vector<OpenElement> open;  // outermost first
    bool inLine = false;
    // A line begins at its first content, so that a linefeed closing the listing or
    // standing alone makes no empty line element.
    auto beginLine = [&] {
        if (inLine) return;
        out += lineStart;
        for (OpenElement& element : open) {
            out += element.written ? withoutId(element.tag) : element.tag;
            element.written = true;
        }
        inLine = true;
    };
    for (std::size_t i = from; i < html.size();) {
        const char c = html[i];
        if (c == '\n') {
            if (inLine) {
                for (auto element = open.rbegin(); element != open.rend(); ++element) out += "</" + element->name + ">";
                out += kLineEnd;
                inLine = false;
            }
            out += '\n';
            ++i;
            continue;
        }
        if (c != '<') {
            beginLine();
            out += c;
            ++i;
            continue;
        }
        const std::size_t end = html.find('>', i);
        if (end == std::string::npos) return false;
        const std::string_view tag(html.data() + i, end + 1 - i);
        const std::string_view name = nameOf(tag);
        i = end + 1;
        if (tag[1] == '/') {
            if (open.empty() || open.back().name != name) return false;
            // An element that holds nothing but still has its id to give.
            if (!open.back().written) beginLine();
            if (inLine) out += tag;
            open.pop_back();
        } else if (tag.ends_with("/>")) {
            if (!standsAlone(name)) return false;
            beginLine();
            out += tag;
        } else {
            if (!opensAcrossLines(name)) return false;
            open.push_back(OpenElement{std::string(tag), std::string(name), inLine});
            if (inLine) out += tag;
        }
    }
    if (!open.empty()) return false;
    if (inLine) out += kLineEnd;
    out += kLineEnd;  // the listing's box
    html.replace(from, std::string::npos, out);
    return true;
}

}  // namespace HTML
