#pragma once

#include "OutputTarget.h"
#include "TemporaryFiles.h"

#include <core/NativePath.h>
#include <core/SmartPtr.h>
#include <core/io/Stream.h>

namespace Cli {

// Where the book is written while it is made. For a regular file, a temporary file beside
// the target (same folder, so the rename cannot cross devices) that takes the replaced
// book's permissions and is renamed over the target by commit; for standard output, a
// device or a pipe, memory written into it by commit. Destroyed uncommitted it removes the
// temporary file, so a failed conversion leaves nothing behind; an interrupted run has it
// removed through the TemporaryFiles list.
class StagedOutput {
public:
    // Throws Core::IOException naming the target when the temporary file cannot be made.
    StagedOutput(const OutputTarget& target, TemporaryFiles& temporaries);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    Core::SmartPtr<Core::IO::Stream> stream() const { return stream_; }
    const Core::NativePath& temporaryPath() const { return temporary_; }

    // Writes out what is buffered, so that the temporary file can be read (checked) before
    // commit; throws Core::IOException when the bytes could not be written.
    void close();
    // Completes the target; throws Core::IOException naming it when that fails.
    void commit();

private:
    void writeInPlace();
    void discard() noexcept;

    OutputTarget target_;
    TemporaryFiles& temporaries_;
    Core::NativePath temporary_;  // empty when the book is buffered in memory
    Core::SmartPtr<Core::IO::Stream> stream_;
    bool committed_ = false;
};

}  // namespace Cli
