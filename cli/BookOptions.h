#pragma once

#include "CommandLine.h"

#include <core/NativePath.h>
#include <fo2epub/EPUBEngine.h>

#include <string>
#include <vector>

namespace Cli {

// What every book of a run gets beyond its document, prepared once before the first
// conversion, so that a bad option fails the run and not each book in turn.
struct BookOptions {
    EPUB::EPUBEngine::Options engine;             // without warning and note callbacks: each book sets its own
    bool verbose = false;                         // show the library's notes
    std::vector<std::string> stylesheetWarnings;  // as the library words them; not repeated per book
    std::vector<std::string> runWarnings;         // for the whole run, shown once before the first book
    std::vector<Core::NativePath> sourceFiles;    // the cover and the stylesheet, which no book may replace
};

// Reads the stylesheet and lets the library judge the options. Throws UsageError for a
// malformed language tag or date or a base folder that is none, and Core::Exception naming
// the file for a cover or stylesheet that cannot be used.
BookOptions prepareBookOptions(const CommandLine& line);

}  // namespace Cli
