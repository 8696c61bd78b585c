#include "render/Headings.h"

namespace HTML {

Tag headingTag(const ComputedValues& own, const ComputedValues& body, std::uint32_t textLength)
{
    // Longer than a title: a paragraph set large.
    constexpr std::uint32_t kLongestTitle = 300;
    if (textLength == 0 || textLength > kLongestTitle) return Tag::P;
    if (own[index(PropertyId::FontWeight)].number < 600) return Tag::P;
    double bodySize = body[index(PropertyId::FontSize)].number;
    if (!(bodySize > 0)) return Tag::P;
    double ratio = own[index(PropertyId::FontSize)].number / bodySize;
    // 1.2^5, 1.2^4, 1.2^3 and 1.2^2 (chapter, section 1, 2, 3 titles), with some slack.
    if (ratio >= 2.4) return Tag::H1;
    if (ratio >= 2.0) return Tag::H2;
    if (ratio >= 1.7) return Tag::H3;
    if (ratio >= 1.44 - 1e-6) return Tag::H4;
    return Tag::P;
}

}  // namespace HTML
