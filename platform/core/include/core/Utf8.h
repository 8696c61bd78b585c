#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Core::Utf8 {

inline constexpr char16_t replacementCharacter = 0xFFFD;
inline constexpr std::size_t noError = static_cast<std::size_t>(-1);

// Length of the valid UTF-8 sequence at text[i] (1-4), or 0 when it is malformed
// (bad lead byte, truncated, overlong, surrogate or above U+10FFFF); *validPrefix receives
// how many bytes form the longest valid prefix (at least 1) so a lenient decoder can skip them.
std::size_t sequenceLength(std::string_view text, std::size_t i, std::size_t* validPrefix = nullptr);

// Appends the decoded text. Strict: returns the byte offset of the first malformed sequence
// (appending nothing more); lenient: replaces each malformed sequence by U+FFFD. Returns
// noError on success.
std::size_t decode(std::string_view utf8, std::u16string& out, bool strict);

// Appends the UTF-8 form; an unpaired surrogate becomes U+FFFD.
void encode(std::u16string_view utf16, std::string& out);

// Writes one code point as UTF-8 (1 to 4 bytes) at out; returns the end of what it wrote.
inline char* putCodePoint(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Appends one code point as UTF-8.
inline void appendCodePoint(char32_t c, std::string& out)
{
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(putCodePoint(c, bytes) - bytes));
}

// The code point of a valid sequence of the given length at text[i].
inline char32_t codePointAt(std::string_view text, std::size_t i, std::size_t length)
{
    auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
    switch (length) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

}  // namespace Core::Utf8
