/*
 * Checks the form of language tags, not whether their subtags are registered, and joins a language
 * with a country. The two string functions trim their input and rely on isLanguageTag, so what
 * they return is either well formed or empty.
 */
#include <core/LanguageTag.h>
#include <core/XmlSpace.h>

namespace Core {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isLanguageTag(std::string_view tag)
{
    bool first = true;
    bool privateUse = false;  // after an "x": any subtags of 1 to 8 letters or digits
    std::size_t start = 0;
    while (true) {
        const std::size_t end = tag.find('-', start);
        const bool last = end == std::string_view::npos;
        const std::string_view subtag = tag.substr(start, last ? tag.size() - start : end - start);
        if (subtag.empty() || subtag.size() > 8) return false;
        for (char c : subtag)
            if (!isLetter(c) && (first || !isDigit(c))) return false;
        if (subtag.size() == 1 && !privateUse) {
            // Setting bit 0x20 lowers an ASCII letter and leaves a digit as it is.
            const char singleton = static_cast<char>(subtag[0] | 0x20);
            // A single-character subtag must introduce another, so "en-x" fails; as the first
            // subtag only x or i will do.
            if (last || (first && singleton != 'x' && singleton != 'i')) return false;
            privateUse = singleton == 'x' || singleton == 'i';
        } else if (first && subtag.size() == 4) {
            return false;
        }
        if (last) return true;
        start = end + 1;
        first = false;
    }
}

std::string normalizedLanguageTag(std::string_view text)
{
    const std::string_view tag = trimXmlSpace(text);
    return isLanguageTag(tag) ? std::string(tag) : std::string();
}

std::string languageWithCountry(std::string_view language, std::string_view country)
{
    std::string tag = normalizedLanguageTag(language);
    country = trimXmlSpace(country);
    // A tag that already has a subtag keeps it: "en" with "US" gives "en-US", but "en-GB" stays.
    if (tag.empty() || country.empty() || country == "none" || tag.find('-') != std::string::npos) return tag;
    std::string joined = tag + '-' + std::string(country);
    // A country that would spoil the tag is dropped and the language kept.
    return isLanguageTag(joined) ? joined : tag;
}

}  // namespace Core
