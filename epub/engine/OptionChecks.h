#pragma once

#include <fo2epub/EPUBEngine.h>

#include <string_view>

namespace EPUB::engine {

// Throws Core::ArgumentException, with a sentence naming the option and the value, for a
// language that is no language tag or a date that is no W3C date.
void checkOptions(const EPUBEngine::Options& options);

// A language tag of RFC 5646's shape: a primary subtag of 2 to 8 letters, then subtags of
// 1 to 8 letters or digits, joined by hyphens.
bool isLanguageTagShape(std::string_view tag);

}  // namespace EPUB::engine
