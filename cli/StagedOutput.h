#pragma once

#include <core/SmartPtr.h>
#include <core/io/Stream.h>

#include <filesystem>
#include <string>

namespace Cli {

// Where the book is written while it is made. For a file, a temporary file beside the
// target (same folder, so the rename cannot cross devices), renamed over the target by
// commit; for "-", memory copied to standard output by commit. Destroyed uncommitted it
// removes the temporary file, so a failed conversion leaves nothing behind.
class StagedOutput {
public:
    // Throws Core::IOException naming the target when the temporary file cannot be made.
    explicit StagedOutput(const std::string& target);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    Core::SmartPtr<Core::IO::Stream> stream() const { return stream_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Writes out what is buffered, so that the temporary file can be read (checked) before
    // commit; throws Core::IOException when the bytes could not be written.
    void close();
    // Completes the target; throws Core::IOException naming it when that fails.
    void commit();

private:
    void discard() noexcept;

    std::string target_;
    std::filesystem::path temporary_;  // empty for standard output
    Core::SmartPtr<Core::IO::Stream> stream_;
    bool committed_ = false;
};

}  // namespace Cli
