#pragma once

#include <string>
#include <string_view>

namespace Core {

// ASCII letters only, whatever the locale: ids, file names and the keywords of FO and CSS
// compare so, and a byte of a UTF-8 sequence stays as it is.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

}  // namespace Core
