/*
 * Fills numbered placeholders in a pattern with values collected beforehand. The << operators
 * append to a list of arguments in call order, storing the text of a value and, for numbers, the
 * number itself. getString then walks the pattern and replaces {0}, {1} or {2:X4} by the argument
 * of that index. It changes neither the list nor the pattern, so it can be called again after
 * further arguments.
 */
#include <core/StringFormatStream.h>

#include <string>

namespace Core {

namespace {

std::u16string decimal(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string hexadecimal(std::int64_t value, std::size_t width)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic avoids signed overflow: the lowest int64 value becomes 2^63.
    // With width 4, -255 gives FF, then 00FF, then -00FF; the sign is not counted in the width.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), u"0123456789ABCDEF"[magnitude & 0xF]);
        magnitude >>= 4;
    } while (magnitude != 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

StringFormatStream& StringFormatStream::operator<<(const String& value)
{
    arguments_.push_back({value, false, 0});
    return *this;
}

StringFormatStream& StringFormatStream::operator<<(int value) { return *this << static_cast<std::int64_t>(value); }

StringFormatStream& StringFormatStream::operator<<(std::uint16_t value)
{
    return *this << static_cast<std::int64_t>(value);
}

StringFormatStream& StringFormatStream::operator<<(std::int64_t value)
{
    arguments_.push_back({String(decimal(value)), true, value});
    return *this;
}

String StringFormatStream::getString() const
{
    const std::u16string& p = pattern_.str();
    std::u16string out;
    out.reserve(p.size() + 16);
    std::size_t i = 0;
    while (i < p.size()) {
        if (p[i] != u'{') {
            out += p[i++];
            continue;
        }
        // "{" digits [":X" digits] "}"
        std::size_t j = i + 1;
        std::size_t index = 0;
        bool overflow = false;
        while (j < p.size() && isDigit(p[j])) {
            // Digits past this bound are still consumed, so an overlong index is recognised as one
            // and left in the output instead of wrapping round to a valid argument.
            if (index > 100000000)
                overflow = true;
            else
                index = index * 10 + (p[j] - u'0');
            ++j;
        }
        const bool haveIndex = j > i + 1;
        bool hex = false;
        std::size_t width = 0;
        if (haveIndex && j + 1 < p.size() && p[j] == u':' && p[j + 1] == u'X') {
            std::size_t k = j + 2;
            while (k < p.size() && isDigit(p[k]) && width < 64) width = width * 10 + (p[k++] - u'0');
            // ":X" without digits leaves j on the colon, so the test for '}' below fails and the
            // text stays literal.
            if (k > j + 2) {
                hex = true;
                j = k;
            }
        }
        if (!haveIndex || overflow || j >= p.size() || p[j] != u'}' || index >= arguments_.size()) {
            out += p[i++];  // not a placeholder, or no value for it: left as it stands
            continue;
        }
        const Argument& a = arguments_[index];
        if (hex && a.numeric)
            out += hexadecimal(a.number, width);
        else
            out += a.text.str();
        i = j + 1;
    }
    return String(std::move(out));
}

}  // namespace Core
