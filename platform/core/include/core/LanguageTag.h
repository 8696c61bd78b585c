#pragma once

#include <string>
#include <string_view>

namespace Core {

// The one rule for a language tag, wherever one is read (the document's xml:lang and
// language/country, an element's xml:lang, the --language option): BCP 47's shape. Subtags of
// 1 to 8 ASCII letters or digits joined by single hyphens; the first of 2 to 3 or 5 to 8
// letters (4 are reserved, so FO's "none" is no tag), or the singleton "x" (private use) or
// "i" (grandfathered) followed by more; no other singleton last.
bool isLanguageTag(std::string_view tag);

// The tag with the white space around it removed, when that is a language tag; "" when it
// is not. Letter case is kept: tags compare without it.
std::string normalizedLanguageTag(std::string_view text);

// FO's language and country properties as one tag ("en" and "GB" give "en-GB"), normalized.
// The country is left out when it is empty or "none", when the language has subtags of its
// own already, or when it would make no tag; "" when the language is no tag.
std::string languageWithCountry(std::string_view language, std::string_view country);

}  // namespace Core
