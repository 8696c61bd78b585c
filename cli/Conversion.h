#pragma once

#include "BookOptions.h"
#include "TemporaryFiles.h"

#include <ostream>
#include <string>

namespace Cli {

enum ExitStatus : int { Success = 0, ConversionFailed = 1, UsageFailed = 2 };

// One document to one book.
// The names are command-line arguments, kept as their bytes (see Core::pathFromArgument).
struct ConversionJob {
    std::string input;    // "-" for standard input
    std::string output;   // "-" for standard output
    std::string baseDir;  // empty: the folder of the input, or the current folder for "-"
    bool check = false;   // run epubcheck on the book before it takes the output's place
};

struct ConversionOutcome {
    bool succeeded = false;
    int warnings = 0;
};

// Converts with the run's options; each warning (but those of the stylesheet, shown once for
// the run) and the one line of a failure go to `messages`. The output file appears only on
// success; its temporary is listed in `temporaries` while it exists.
ConversionOutcome convert(const ConversionJob& job, const BookOptions& book, TemporaryFiles& temporaries,
                          std::ostream& messages);

}  // namespace Cli
