#include "MarkupScanner.h"

#include <core/XmlSpace.h>

#include <algorithm>

namespace Xml::Detail {

namespace {

bool endsName(char c) { return Core::isXmlSpace(c) || c == '/' || c == '>'; }

// The offset just past the terminator, or the end of the text.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view terminator)
{
    std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The offset just past the '>' of a tag, skipping quoted attribute values; sets selfClosing.
std::size_t skipTag(std::string_view text, std::size_t i, bool& selfClosing)
{
    char quote = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > 0 && text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = false;
    return text.size();
}

// A document type declaration, read as pugixml reads it: nested "<!" groups each end at a
// '>', quoted strings, comments and processing instructions are skipped whole, "<![" sections
// end at their "]]>"; brackets mean nothing. From just after the "<!".
std::size_t skipDoctype(std::string_view text, std::size_t i)
{
    std::size_t depth = 0;
    auto at = [&](std::size_t k, std::string_view s) { return text.substr(k, s.size()) == s; };
    while (i < text.size()) {
        char c = text[i];
        if (at(i, "<![")) {
            std::size_t nested = 0;
            for (i += 3; i < text.size();) {
                if (at(i, "<![")) {
                    ++nested;
                    i += 3;
                } else if (at(i, "]]>")) {
                    i += 3;
                    if (nested-- == 0) break;
                } else {
                    ++i;
                }
            }
        } else if (at(i, "<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (at(i, "<!")) {
            ++depth;
            i += 2;
        } else if (at(i, "<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (c == '"' || c == '\'') {
            std::size_t close = text.find(c, i + 1);
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else if (c == '>') {
            if (depth == 0) return i + 1;
            --depth;
            ++i;
        } else {
            ++i;
        }
    }
    return text.size();
}

enum class Region { Literal, Tag, EndTag };

// Walks the markup from the start up to limit, calling visit(region, start, end, name,
// selfClosing) for each comment, CDATA section, processing instruction or declaration
// (Literal), start tag and end tag. Stops when visit returns false.
template <class Visit>
void walkMarkup(std::string_view text, std::size_t limit, Visit visit)
{
    limit = std::min(limit, text.size());
    std::size_t i = 0;
    while (i < limit) {
        std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos || lt >= limit) return;
        std::string_view rest = text.substr(lt);
        bool more = true;
        if (rest.substr(0, 4) == "<!--") {
            i = skipPast(text, lt + 4, "-->");
            more = visit(Region::Literal, lt, i, std::string_view(), false);
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            i = skipPast(text, lt + 9, "]]>");
            more = visit(Region::Literal, lt, i, std::string_view(), false);
        } else if (rest.substr(0, 2) == "<?") {
            i = skipPast(text, lt + 2, "?>");
            more = visit(Region::Literal, lt, i, std::string_view(), false);
        } else if (rest.substr(0, 2) == "<!") {
            i = skipDoctype(text, lt + 2);
            more = visit(Region::Literal, lt, i, std::string_view(), false);
        } else if (rest.substr(0, 2) == "</") {
            i = skipPast(text, lt + 2, ">");
            more = visit(Region::EndTag, lt, i, nameAt(text, lt + 2), false);
        } else {
            std::string_view name = nameAt(text, lt + 1);
            bool selfClosing = false;
            i = skipTag(text, lt + 1 + name.size(), selfClosing);
            more = visit(Region::Tag, lt, i, name, selfClosing);
        }
        if (!more) return;
    }
}

}  // namespace

std::string_view nameAt(std::string_view text, std::size_t i)
{
    std::size_t end = i;
    while (end < text.size() && !endsName(text[end])) ++end;
    return text.substr(i, end - i);
}

std::string_view innermostOpenElement(std::string_view text, std::size_t offset)
{
    std::vector<std::string_view> open;
    walkMarkup(text, offset, [&](Region region, std::size_t, std::size_t end, std::string_view name, bool selfClosing) {
        // An end tag cut off by the end of the input closes nothing.
        if (region == Region::EndTag && !open.empty() && text[end - 1] == '>') open.pop_back();
        if (region == Region::Tag && !selfClosing) open.push_back(name);
        return true;
    });
    return open.empty() ? std::string_view() : open.back();
}

std::size_t firstOutsideLiterals(std::string_view text, const std::vector<std::size_t>& offsets)
{
    std::size_t next = 0;  // offsets before it are settled
    std::size_t found = std::string_view::npos;
    walkMarkup(text, text.size(), [&](Region region, std::size_t start, std::size_t end, std::string_view, bool) {
        for (; next < offsets.size() && offsets[next] < end; ++next) {
            if (region != Region::Literal || offsets[next] < start) {
                found = offsets[next];
                return false;
            }
        }
        return next < offsets.size();
    });
    if (found == std::string_view::npos && next < offsets.size()) found = offsets[next];
    return found;
}

}  // namespace Xml::Detail
