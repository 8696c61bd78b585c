#pragma once

#include "CommandLine.h"
#include "Conversion.h"

#include <ostream>

namespace Cli {

// Converts every input of the command line into OUTDIR/STEM.epub, several at once, each on
// its own thread. A failed document is reported and the others go on. On a terminal a
// progress line is redrawn; a summary line ends the run. Success only when all succeeded.
ExitStatus convertBatch(const CommandLine& line, std::ostream& errors, bool showProgress);

}  // namespace Cli
