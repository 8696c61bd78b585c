#pragma once

#include <fo2epub/EPUBEngine.h>

#include <string_view>

namespace EPUB::engine {

// Throws Core::ArgumentException, with a sentence naming the option and the value, for a
// language that is no language tag or a date that is no W3C date.
void checkOptions(const EPUBEngine::Options& options);

}  // namespace EPUB::engine
