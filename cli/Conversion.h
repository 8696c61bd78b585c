#pragma once

#include "BookOptions.h"

#include <ostream>
#include <string>

namespace Cli {

enum ExitStatus : int { Success = 0, ConversionFailed = 1, UsageFailed = 2 };

// One document to one book.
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
// success.
ConversionOutcome convert(const ConversionJob& job, const BookOptions& book, std::ostream& messages);

}  // namespace Cli
