#pragma once

#include "FileFacts.h"

#include <core/NativePath.h>

#include <optional>

namespace Cli {

// Where -o leads, found before the conversion starts, so that the book never replaces
// anything but a regular file it may write.
struct OutputTarget {
    enum class Kind {
        StandardOutput,  // "-"
        File,            // a regular file, new or replaced: staged beside it and renamed over it
        Stream,          // a device or a pipe: written into as it is, never replaced
    };
    Kind kind = Kind::StandardOutput;
    Core::NativePath given;             // as named, for messages
    Core::NativePath path;              // where the book goes: symbolic links followed to their end
    std::optional<FileFacts> existing;  // what is there now, if anything
};

// Throws Core::IOException naming the target when it is a folder, a socket, a read-only
// book, a loop of links, or lies in a folder that does not exist.
OutputTarget findOutputTarget(const Core::NativePath& given);

}  // namespace Cli
