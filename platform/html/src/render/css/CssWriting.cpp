/*
 * Appends lengths, colors and whole declarations to the string the caller is building, and holds
 * the small conversions the property groups share.
 */
#include "output/HtmlText.h"
#include "render/css/CssGroups.h"

namespace HTML {

void appendEm(std::string& out, double points, double fontSize)
{
    if (Css::same(points, 0)) {
        out += '0';
        return;
    }
    // Without a positive font size 12 stands in, so 6 points give 0.5em and nothing divides by
    // zero.
    appendNumber(out, points / (fontSize > 0 ? fontSize : 12));
    out += "em";
}

void appendColor(std::string& out, std::uint32_t rgb)
{
    static const char* hex = "0123456789abcdef";
    out += '#';
    // Takes four bits at a time from bit 23 down: 0x1A2B3C gives #1a2b3c.
    for (int shift = 20; shift >= 0; shift -= 4) out += hex[(rgb >> shift) & 0xF];
}

int clampedInt(double v, int lo, int hi)
{
    // Negated so that NaN, which fails every comparison, gives lo and never reaches the cast.
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

namespace Css {

bool rightToLeft(const ComputedValues& v)
{
    return get(v, PropertyId::WritingMode).is("rl-tb") || get(v, PropertyId::Direction).is("rtl");
}

void declare(std::string& out, std::string_view name, std::string_view value)
{
    out += name;
    out += ':';
    out += value;
    out += ';';
}

void declareLength(std::string& out, std::string_view name, double points, double fontSize)
{
    if (same(points, 0)) return;
    out += name;
    out += ':';
    appendEm(out, points, fontSize);
    out += ';';
}

double widthShare(const ComputedValues& own, const CssBase& base)
{
    const PropertyValue& width = get(own, PropertyId::Width);
    if (width.kind == PropertyValue::Kind::Percent) return width.number;
    // 120 points against a reference of 480 give 25.
    if (width.isLength() && base.referenceWidth > 0) return width.number / base.referenceWidth * 100;
    return -1;
}

}  // namespace Css
}  // namespace HTML
