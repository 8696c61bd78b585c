/*
 * Holds text as UTF-16 and converts it from and to UTF-8. The constructors ignore the error offset
 * that decoding returns, while fromUtf8 turns it into a FormatException. Positions and counts are
 * in UTF-16 code units, and the editing methods return new strings.
 */
#include <core/Exception.h>
#include <core/String.h>
#include <core/XmlSpace.h>

#include <core/Utf8.h>

namespace Core {

String::String(const char* utf8)
{
    // A null pointer gives an empty string.
    if (utf8) Utf8::decode(std::string_view(utf8), text_, false);
}

String::String(std::string_view utf8) { Utf8::decode(utf8, text_, false); }

String::String(const char16_t* utf16)
{
    if (utf16) text_ = utf16;
}

String String::fromUtf8(std::string_view utf8)
{
    std::u16string text;
    const std::size_t offset = Utf8::decode(utf8, text, true);
    if (offset != Utf8::noError) throw FormatException("malformed UTF-8 at byte offset " + std::to_string(offset));
    return String(std::move(text));
}

std::string String::toUtf8() const
{
    std::string out;
    Utf8::encode(text_, out);
    return out;
}

bool String::startsWith(const String& prefix) const
{
    return text_.size() >= prefix.text_.size() && text_.compare(0, prefix.text_.size(), prefix.text_) == 0;
}

bool String::endsWith(const String& suffix) const
{
    // The size test comes first because the subtraction below would wrap round for a longer
    // suffix.
    return text_.size() >= suffix.text_.size() &&
           text_.compare(text_.size() - suffix.text_.size(), suffix.text_.size(), suffix.text_) == 0;
}

String String::substring(std::size_t from, std::size_t count) const
{
    // substr throws when the start lies past the end; here that gives an empty string. A count
    // that is too large is cut to what is left.
    if (from >= text_.size()) return String();
    return String(text_.substr(from, count));
}

String String::replaceAll(const String& find, const String& replacement) const
{
    if (find.empty()) return *this;  // nothing to find; avoids an endless loop
    std::u16string out;
    out.reserve(text_.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text_.find(find.text_, from);
        if (at == std::u16string::npos) break;
        out.append(text_, from, at - from);
        out += replacement.text_;
        // The search resumes behind the match, so replacements are not searched again: "aaa" with
        // "aa" replaced by "b" gives "ba".
        from = at + find.text_.size();
    }
    out.append(text_, from, std::u16string::npos);
    return String(std::move(out));
}

String String::substringBefore(const String& separator) const
{
    const std::size_t at = text_.find(separator.text_);
    // A missing separator gives an empty string, the same result as a separator at the very start.
    if (at == std::u16string::npos) return String();
    return String(text_.substr(0, at));
}

String String::substringAfter(const String& separator) const
{
    // An empty separator is found at 0, so the whole text is returned.
    const std::size_t at = text_.find(separator.text_);
    if (at == std::u16string::npos) return String();
    return String(text_.substr(at + separator.text_.size()));
}

String String::trimmed() const
{
    std::size_t begin = 0, end = text_.size();
    while (begin < end && isXmlSpace(text_[begin])) ++begin;
    while (end > begin && isXmlSpace(text_[end - 1])) --end;
    // For text of white space alone begin reaches end, and the result is empty.
    return String(text_.substr(begin, end - begin));
}

}  // namespace Core
