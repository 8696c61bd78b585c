#include "engine/XhtmlEstimate.h"

#include "engine/FlowNodes.h"

#include <core/XmlSpace.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

namespace EPUB::engine {
namespace {

// Bytes an element's tags and class add to its XHTML, about: "<p class="c12">" and "</p>".
constexpr std::size_t kTagBytes = 24;
// A listing line is an element of its own: its tags and class.
constexpr std::size_t kLineBytes = 32;
// A tab becomes this many spaces.
constexpr std::size_t kTabBytes = 8;
// An internal link also names the file its target is in.
constexpr std::size_t kLinkFileBytes = 32;

}  // namespace

bool keepsLinefeeds(std::string_view linefeedTreatment, std::string_view whiteSpace, bool parentKeeps)
{
    if (!linefeedTreatment.empty()) {
        std::string_view value = Core::trimXmlSpace(linefeedTreatment);
        return value == "inherit" ? parentKeeps : value == "preserve";
    }
    // The shorthand's values as the renderer expands them (XSL 1.1 7.31.21), compared as written.
    if (whiteSpace == "pre") return true;
    if (whiteSpace == "normal") return false;
    return parentKeeps;
}

bool flowKeepsLinefeeds(const Xml::Element* flow)
{
    std::vector<Xml::ElementView> holders;
    for (Xml::ElementView holder = flow->view(); holder; holder = holder.parent()) holders.push_back(holder);
    bool keeps = false;
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder)
        keeps =
            keepsLinefeeds(holder->attributeUtf8("linefeed-treatment"), holder->attributeUtf8("white-space"), keeps);
    return keeps;
}

namespace {

// What XHTML writes beyond the byte itself: "&amp;", "&lt;" and "&gt;", a tab's spaces.
constexpr std::size_t kAmpersandExtra = 4, kBracketExtra = 3, kTabExtra = kTabBytes - 1;

// What the escapes and tabs of a text add to its own bytes, and its linefeeds.
struct TextCounts {
    std::size_t extra = 0;
    std::size_t linefeeds = 0;
};

// Byte by byte, in runs short enough for byte counters, which the compiler keeps in vector
// registers.
TextCounts countBytewise(std::string_view text)
{
    std::size_t ampersands = 0, brackets = 0, tabs = 0, linefeeds = 0;
    for (std::size_t start = 0; start < text.size(); start += 255) {
        const std::string_view run = text.substr(start, 255);
        std::uint8_t a = 0, b = 0, t = 0, l = 0;
        for (const char c : run) {
            a += c == '&';
            b += (c == '<') | (c == '>');
            t += c == '\t';
            l += c == '\n';
        }
        ampersands += a, brackets += b, tabs += t, linefeeds += l;
    }
    return {kAmpersandExtra * ampersands + kBracketExtra * brackets + kTabExtra * tabs, linefeeds};
}

// Every character of the book's text goes through here, on the caller's thread.
TextCounts countText(std::string_view text)
{
#ifdef __SSE2__
    // Sixteen bytes at a time (every x86-64 has SSE2), the last sixteen read again in place of
    // a shorter tail, the bytes already counted masked off: most texts of a flow are short,
    // and a tail counted byte by byte cost more than the rest.
    if (text.size() < 16) return countBytewise(text);
    // Counted per byte lane up to 255, at most kTabExtra a step, so summed every 36 steps.
    constexpr int kStepsPerSum = 36;
    static_assert(kStepsPerSum * std::max({kAmpersandExtra, kBracketExtra, kTabExtra}) <= 255);
    auto extraOf = [](__m128i bytes) {
        auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        auto lanesOf = [](std::size_t extra) { return _mm_set1_epi8(static_cast<char>(extra)); };
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(is('&'), lanesOf(kAmpersandExtra)),
                                         _mm_and_si128(_mm_or_si128(is('<'), is('>')), lanesOf(kBracketExtra))),
                            _mm_and_si128(is('\t'), lanesOf(kTabExtra)));
    };
    auto sum = [](__m128i lanes) {
        const __m128i pairs = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si32(pairs)) +
               static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(pairs, pairs)));
    };
    TextCounts counts;
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (size - at >= 16) {
        __m128i extra = _mm_setzero_si128(), linefeeds = _mm_setzero_si128();
        for (int step = 0; step < kStepsPerSum && size - at >= 16; ++step, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            extra = _mm_add_epi8(extra, extraOf(bytes));
            linefeeds = _mm_sub_epi8(linefeeds, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        }
        counts.extra += sum(extra);
        counts.linefeeds += sum(linefeeds);
    }
    if (at == size) return counts;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + size - 16));
    // Lanes below 16 - left were counted already.
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i fresh = _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(15 - (size - at))));
    counts.extra += sum(_mm_and_si128(extraOf(bytes), fresh));
    counts.linefeeds +=
        sum(_mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_set1_epi8(1)), fresh));
    return counts;
#else
    return countBytewise(text);
#endif
}

}  // namespace

std::size_t textBytes(std::string_view text, bool linefeedsKept)
{
    const TextCounts counts = countText(text);
    return text.size() + counts.extra + (linefeedsKept ? kLineBytes * counts.linefeeds : 0);
}

ElementEstimate estimateElement(pugi::xml_node element, bool parentKeepsLinefeeds)
{
    ElementEstimate estimate;
    std::size_t bytes = kTagBytes;
    std::string_view linefeedTreatment, whiteSpace;
    // The parse refused duplicate attributes, so each name is met at most once.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (isNamed(name, "id"))
            estimate.id = a.value();
        else if (isNamed(name, "internal-destination")) {
            if (std::size_t size = std::string_view(a.value()).size()) bytes += size + kLinkFileBytes;
        } else if (isNamed(name, "external-destination"))
            bytes += std::string_view(a.value()).size();
        else if (isNamed(name, "linefeed-treatment"))
            linefeedTreatment = a.value();
        else if (isNamed(name, "white-space"))
            whiteSpace = a.value();
    }
    bytes += 2 * estimate.id.size();
    estimate.keepsLinefeeds = keepsLinefeeds(linefeedTreatment, whiteSpace, parentKeepsLinefeeds);
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
        if (isText(node)) bytes += textBytes(node.value(), estimate.keepsLinefeeds);
    estimate.bytes = bytes;
    return estimate;
}

}  // namespace EPUB::engine
