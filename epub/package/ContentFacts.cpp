#include "package/ContentFacts.h"

#include "package/DataUri.h"
#include "package/StartTag.h"

#include <core/XmlSpace.h>

#include <bit>
#include <cstring>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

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

// The next '<' from `at` that may start a tag scan looks at: most of a file's tags (p, span,
// a, the ends) are passed sixteen at a time, by their first two letters. npos when none.
std::size_t nextTagToRead(std::string_view xhtml, std::size_t at)
{
#ifdef __SSE2__
    const char* data = xhtml.data();
    auto load = [&](std::size_t from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)); };
    auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    for (; at + 18 <= xhtml.size(); at += 16) {
        const __m128i first = load(at + 1), second = load(at + 2);
        const __m128i level =
            _mm_and_si128(_mm_cmpgt_epi8(second, _mm_set1_epi8('0')), _mm_cmplt_epi8(second, _mm_set1_epi8('7')));
        // <im(g), <sv(g), <h1 to <h6, <ma(th)
        const __m128i names = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(is(first, 'i'), is(second, 'm')),
                         _mm_and_si128(is(first, 's'), is(second, 'v'))),
            _mm_or_si128(_mm_and_si128(is(first, 'h'), level), _mm_and_si128(is(first, 'm'), is(second, 'a'))));
        if (const int found = _mm_movemask_epi8(_mm_and_si128(is(load(at), '<'), names)))
            return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    // The last bytes, one '<' at a time.
    const void* found = at < xhtml.size() ? std::memchr(xhtml.data() + at, '<', xhtml.size() - at) : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - xhtml.data()) : std::string_view::npos;
}

}  // namespace

void ContentFacts::scan(std::string_view xhtml)
{
    const char* data = xhtml.data();
    std::size_t at = 0;
    char lastLevel = 0;  // of this file's previous heading; its first may start at any depth
    while (at < xhtml.size()) {
        const std::size_t start = nextTagToRead(xhtml, at);
        if (start == std::string_view::npos) break;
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
