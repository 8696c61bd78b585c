#pragma once

namespace Cli {

// Whether standard error is a terminal, where a progress line may be redrawn in place.
bool standardErrorIsTerminal();

// A reader that goes away (fo2epub ... 2>&1 | head) must not kill the tool by a signal
// before it has removed its temporary file; writes to it fail quietly instead.
void ignoreBrokenPipes();

}  // namespace Cli
