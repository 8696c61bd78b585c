/*
 * Checks the version, the language and the date in that order and throws at the first bad one, so
 * a caller learns of one problem at a time. An empty language or date counts as not given and
 * passes.
 */
#include "engine/OptionChecks.h"

#include "engine/W3cDate.h"

#include <core/Exception.h>
#include <core/LanguageTag.h>

#include <string>

namespace EPUB::engine {

void checkOptions(const EPUBEngine::Options& options)
{
    if (options.epubVersion != 2 && options.epubVersion != 3)
        throw Core::ArgumentException("The EPUB version " + std::to_string(options.epubVersion) +
                                      " is not one this converter writes; choose 2 or 3.");
    // An empty result marks a bad tag. The normalized form is not kept, so options still holds the
    // tag as written.
    if (!options.language.empty() && Core::normalizedLanguageTag(options.language.toUtf8()).empty())
        throw Core::ArgumentException("The language '" + options.language.toUtf8() +
                                      "' is no language tag; write one such as 'en', 'fr' or 'pt-BR'.");
    if (!options.date.empty() && !isW3cDate(options.date.toUtf8()))
        throw Core::ArgumentException("The date '" + options.date.toUtf8() +
                                      "' is no W3C date; write it as YYYY-MM-DD (2024-05-01) or as a full date "
                                      "and time (2024-05-01T09:30:00Z).");
}

}  // namespace EPUB::engine
