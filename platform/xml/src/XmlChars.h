#pragma once

#include <cstddef>
#include <string>

namespace Xml::Detail {

// The first character that XML 1.0 cannot carry in [begin, end).
struct CharFault {
    enum class Kind { None, MalformedUtf8, NotAllowed };
    Kind kind = Kind::None;
    std::size_t offset = 0;  // from begin
    char32_t codePoint = 0;  // for NotAllowed
    explicit operator bool() const { return kind != Kind::None; }
    std::string reason() const;
    std::string codePointName() const;  // "U+0001"
};

// Accepts UTF-8 without overlong forms or surrogates; refuses C0 controls other than tab,
// LF and CR (NUL included), and U+FFFE, U+FFFF.
CharFault findCharFault(const char* begin, const char* end);

// Whether a character reference may stand for this code point (XML 1.0 production Char).
bool isXmlChar(char32_t codePoint);

}  // namespace Xml::Detail
