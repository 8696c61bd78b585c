#include "engine/OptionChecks.h"

#include "engine/W3cDate.h"

#include <core/Exception.h>

#include <cctype>
#include <string>

namespace EPUB::engine {

bool isLanguageTagShape(std::string_view tag)
{
    std::size_t start = 0;
    bool primary = true;
    while (true) {
        std::size_t end = tag.find('-', start);
        std::string_view subtag =
            tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (subtag.size() < (primary ? 2u : 1u) || subtag.size() > 8) return false;
        for (char c : subtag) {
            const auto u = static_cast<unsigned char>(c);
            if (primary ? !std::isalpha(u) : !std::isalnum(u)) return false;
        }
        if (end == std::string_view::npos) return true;
        start = end + 1;
        primary = false;
    }
}

void checkOptions(const EPUBEngine::Options& options)
{
    if (options.epubVersion != 2 && options.epubVersion != 3)
        throw Core::ArgumentException("The EPUB version " + std::to_string(options.epubVersion) +
                                      " is not one this converter writes; choose 2 or 3.");
    if (!options.language.empty() && !isLanguageTagShape(options.language.toUtf8()))
        throw Core::ArgumentException("The language '" + options.language.toUtf8() +
                                      "' is no language tag; write one such as 'en', 'fr' or 'pt-BR'.");
    if (!options.date.empty() && !isW3cDate(options.date.toUtf8()))
        throw Core::ArgumentException("The date '" + options.date.toUtf8() +
                                      "' is no W3C date; write it as YYYY-MM-DD (2024-05-01) or as a full date "
                                      "and time (2024-05-01T09:30:00Z).");
}

}  // namespace EPUB::engine
