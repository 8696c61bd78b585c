#pragma once

#include "CommandLine.h"

#include <ostream>

namespace Cli {

enum ExitStatus : int { Success = 0, ConversionFailed = 1, UsageFailed = 2 };

// Converts as the command line says; warnings and the one line of a failure go to `errors`.
ExitStatus convert(const CommandLine& line, std::ostream& errors);

}  // namespace Cli
