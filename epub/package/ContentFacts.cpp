#include "package/ContentFacts.h"

#include "package/DataUri.h"
#include "package/StartTag.h"

#include <core/XmlSpace.h>

#include <cstring>

namespace EPUB {
namespace {

using Core::isXmlSpace;

// Whether the tag at xhtml[start] ('<') is named `name`: the name is followed by white
// space, '/' or '>'.
bool tagIs(std::string_view xhtml, std::size_t start, std::string_view name)
{
    if (xhtml.compare(start + 1, name.size(), name) != 0) return false;
    std::size_t after = start + 1 + name.size();
    return after < xhtml.size() && (isXmlSpace(xhtml[after]) || xhtml[after] == '/' || xhtml[after] == '>');
}

std::string_view attributeValue(std::string_view xhtml, const StartTag::Attribute& attribute)
{
    return xhtml.substr(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
}

void appendCollapsed(std::string& out, std::string_view text)
{
    for (char c : text) {
        if (isXmlSpace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
}

}  // namespace

void ContentFacts::scan(std::string_view xhtml)
{
    const char* data = xhtml.data();
    std::size_t at = 0;
    char lastLevel = 0;  // of this file's previous heading; its first may start at any depth
    while (at < xhtml.size()) {
        const void* found = std::memchr(data + at, '<', xhtml.size() - at);
        if (!found) break;
        const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        at = start + 1;
        if (start + 2 >= xhtml.size()) break;
        const char first = xhtml[start + 1];
        if (first == 'i' && tagIs(xhtml, start, "img")) {
            ++images_;
            std::optional<StartTag> tag = readStartTag(xhtml, start);
            const StartTag::Attribute* alt = tag ? tag->find("alt") : nullptr;
            if (!alt || Core::isXmlSpaceOnly(attributeValue(xhtml, *alt))) ++imagesWithoutText_;
        } else if (first == 's' && tagIs(xhtml, start, "svg")) {
            // An SVG's text alternative is its title child, or a label on the element.
            ++images_;
            std::optional<StartTag> tag = readStartTag(xhtml, start);
            bool labelled = tag && tag->find("aria-label") &&
                            !Core::isXmlSpaceOnly(attributeValue(xhtml, *tag->find("aria-label")));
            // Searched within the drawing only: a search to the document's end for each of
            // many drawings would cost the square of their number.
            const std::size_t end = xhtml.find("</svg>", start);
            const std::string_view drawing = xhtml.substr(start, end == std::string_view::npos ? end : end - start);
            if (!labelled && drawing.find("<title") == std::string_view::npos) ++imagesWithoutText_;
        } else if (first == 'h' && xhtml[start + 2] >= '1' && xhtml[start + 2] <= '6' &&
                   tagIs(xhtml, start, std::string_view(data + start + 1, 2))) {
            hasHeadings_ = true;
            const char level = xhtml[start + 2];
            if (lastLevel != 0 && level > lastLevel + 1) ++headingLevelSkips_;
            lastLevel = level;
            if (firstHeading_.empty()) at = scanHeading(xhtml, start, level);
        } else if (first == 'm' && tagIs(xhtml, start, "math")) {
            hasMath_ = true;
        }
    }
}

void ContentFacts::merge(const ContentFacts& file)
{
    images_ += file.images_;
    imagesWithoutText_ += file.imagesWithoutText_;
    hasHeadings_ = hasHeadings_ || file.hasHeadings_;
    headingLevelSkips_ += file.headingLevelSkips_;  // counted within each file
    hasMath_ = hasMath_ || file.hasMath_;
    if (firstHeading_.empty()) firstHeading_ = file.firstHeading_;
    rendered_ += file.rendered_;
}

// Collects the heading's text up to its end tag; returns where the scan goes on.
std::size_t ContentFacts::scanHeading(std::string_view xhtml, std::size_t start, char level)
{
    const std::string endTag = std::string("</h") + level + ">";
    std::size_t end = xhtml.find(endTag, start);
    if (end == std::string_view::npos) return start + 1;
    std::string text;
    for (std::size_t at = xhtml.find('>', start) + 1; at < end;) {
        std::size_t tag = xhtml.find('<', at);
        if (tag > end) tag = end;
        std::optional<std::string> plain = unescapeXmlAttribute(xhtml.substr(at, tag - at));
        if (plain) appendCollapsed(text, *plain);
        std::size_t close = xhtml.find('>', tag);
        at = close == std::string_view::npos ? end : close + 1;
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    firstHeading_ = std::move(text);
    return start + 1;
}

}  // namespace EPUB
