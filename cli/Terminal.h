#pragma once

namespace Cli {

// Whether standard error is a terminal, where a progress line may be redrawn in place.
bool standardErrorIsTerminal();

}  // namespace Cli
