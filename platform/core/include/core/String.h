#pragma once

#include <core/Export.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Core {

// 16-bit (UTF-16) text, passed by value. Literals and std::string are read as UTF-8.
class FO2EPUB_API String {
public:
    String() = default;
    String(const char* utf8);  // null gives the empty text
    String(std::string_view utf8);
    String(const std::string& utf8) : String(std::string_view(utf8)) {}
    String(const char16_t* utf16);  // null gives the empty text
    String(std::u16string utf16) : text_(std::move(utf16)) {}

    // Throws Core::FormatException naming the byte offset of malformed UTF-8.
    static String fromUtf8(std::string_view utf8);
    std::string toUtf8() const;

    const char16_t* c_str() const { return text_.c_str(); }
    const std::u16string& str() const { return text_; }
    std::size_t length() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char16_t operator[](std::size_t i) const { return text_[i]; }

    String& operator+=(const String& other)
    {
        text_ += other.text_;
        return *this;
    }
    String& append(const String& other)
    {
        text_ += other.text_;
        return *this;
    }
    friend String operator+(String a, const String& b)
    {
        a += b;
        return a;
    }

    // 0 when equal; otherwise the sign of the first differing code unit.
    int compare(const String& other) const { return text_.compare(other.text_); }
    bool operator==(const String& other) const { return text_ == other.text_; }
    bool operator!=(const String& other) const { return text_ != other.text_; }
    bool operator<(const String& other) const { return text_ < other.text_; }

    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    std::size_t find(const String& needle, std::size_t from = 0) const { return text_.find(needle.text_, from); }
    String substring(std::size_t from, std::size_t count = std::u16string::npos) const;
    String replaceAll(const String& find, const String& replacement) const;
    // The text before / after the first occurrence of the separator;
    // the empty text when the separator does not occur.
    String substringBefore(const String& separator) const;
    String substringAfter(const String& separator) const;
    String trimmed() const;  // without leading and trailing XML white space

    static constexpr std::size_t npos = std::u16string::npos;

private:
    std::u16string text_;
};

}  // namespace Core

template <>
struct std::hash<Core::String> {
    std::size_t operator()(const Core::String& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};
