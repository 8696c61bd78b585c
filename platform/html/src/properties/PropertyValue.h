#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace HTML {

// One computed (or partly computed) property value. Texts point into the parsed FO
// document or into static tables, both of which outlive the rendering.
struct PropertyValue {
    enum class Kind : std::uint8_t {
        None,          // not specified / not applicable
        Length,        // number is in points
        Number,        // a plain number
        Percent,       // number is the percentage (50 for 50%) when no base was known
        Keyword,       // text holds the keyword
        Text,          // a string or an unparsed list (font-family)
        Color,         // color holds 0xRRGGBB
        Proportional,  // proportional-column-width(number)
    };

    Kind kind = Kind::None;
    std::uint32_t color = 0;
    double number = 0;
    std::string_view text;

    static PropertyValue length(double pt)
    {
        PropertyValue v;
        v.kind = Kind::Length;
        v.number = pt;
        return v;
    }
    static PropertyValue plainNumber(double n)
    {
        PropertyValue v;
        v.kind = Kind::Number;
        v.number = n;
        return v;
    }
    static PropertyValue percent(double p)
    {
        PropertyValue v;
        v.kind = Kind::Percent;
        v.number = p;
        return v;
    }
    static PropertyValue keyword(std::string_view k)
    {
        PropertyValue v;
        v.kind = Kind::Keyword;
        v.text = k;
        return v;
    }
    static PropertyValue string(std::string_view s)
    {
        PropertyValue v;
        v.kind = Kind::Text;
        v.text = s;
        return v;
    }
    static PropertyValue rgb(std::uint32_t c)
    {
        PropertyValue v;
        v.kind = Kind::Color;
        v.color = c;
        return v;
    }
    static PropertyValue proportional(double n)
    {
        PropertyValue v;
        v.kind = Kind::Proportional;
        v.number = n;
        return v;
    }

    bool isNone() const { return kind == Kind::None; }
    bool isLength() const { return kind == Kind::Length; }
    bool isNumeric() const { return kind == Kind::Length || kind == Kind::Number; }
    bool is(std::string_view k) const { return kind == Kind::Keyword && text == k; }
    // The same for a literal, whose length is known where it is named: asked for nearly every
    // element, which should not cost a call and a strlen each time.
    template <std::size_t N>
    bool is(const char (&k)[N]) const
    {
        return kind == Kind::Keyword && text == std::string_view(k, N - 1);
    }
};

}  // namespace HTML
