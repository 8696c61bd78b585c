#pragma once

#include "CommandLine.h"
#include "Conversion.h"

#include <ostream>

namespace Cli {

// Converts every input of the command line into OUTDIR/STEM.epub, several at once, each on
// its own thread. A failed document is reported and the others go on. On a terminal a
// progress line is redrawn; a summary line ends the run. Success only when all succeeded.
// The summary counts the run's warnings too, shown once before it.
ExitStatus convertBatch(const CommandLine& line, const BookOptions& book, TemporaryFiles& temporaries,
                        std::ostream& errors, bool showProgress);

}  // namespace Cli
