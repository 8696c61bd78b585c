#pragma once

#include <core/NativePath.h>

#include <cstdint>
#include <optional>

namespace Cli {

// What a name leads to, as the tool must know it before it reads or replaces anything.
enum class FileKind { Regular, Folder, Link, Pipe, Device, Socket, Other };

struct FileFacts {
    FileKind kind = FileKind::Other;
    std::uint64_t device = 0, inode = 0;  // together: which file, whatever name reaches it
    unsigned permissions = 0;             // the mode's permission bits
    std::int64_t owner = -1, group = -1;  // -1 where the system has no such notion
    bool writable = false;                // this process may write it in place
    bool identified = false;              // device and inode are known (not on Windows)

    bool sameFileAs(const FileFacts& other) const
    {
        return identified && other.identified && device == other.device && inode == other.inode;
    }
};

// The facts of the file itself (followLinks false: of a symbolic link, not of its target);
// nothing when the name leads nowhere.
std::optional<FileFacts> factsOf(const Core::NativePath& path, bool followLinks = true);
// The facts of what standard input reads, or nothing when it is closed.
std::optional<FileFacts> standardInputFacts();

// Gives the file the permission bits and, where this process may, the owner and group
// of the one it replaces. Throws Core::IOException when the permissions cannot be set.
void takeOverAttributes(const Core::NativePath& path, const FileFacts& replaced);

// "a folder", "a device", ...: what the kind is called in a message.
const char* kindName(FileKind kind);

}  // namespace Cli
