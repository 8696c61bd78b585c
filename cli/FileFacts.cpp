// The tool's calls into the operating system about files, beyond std::filesystem.
#include "FileFacts.h"

#include <core/Exception.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace Cli {

namespace {

#if defined(_WIN32)
using StatBuffer = struct _stat64;
// The flag that asks for the link itself has no effect in this variant.
int statOf(const Core::NativePath& path, StatBuffer& facts, bool) { return _wstat64(path.c_str(), &facts); }
int statOfStandardInput(StatBuffer& facts) { return _fstat64(0, &facts); }
#else
using StatBuffer = struct stat;
int statOf(const Core::NativePath& path, StatBuffer& facts, bool followLinks)
{
    // Only lstat can report a symbolic link as such; stat describes what the link leads to.
    return followLinks ? ::stat(path.c_str(), &facts) : ::lstat(path.c_str(), &facts);
}
int statOfStandardInput(StatBuffer& facts) { return ::fstat(0, &facts); }
#endif

// The file type is one value within the S_IFMT bits, not a set of independent flags, so it is
// masked out and compared whole.
FileKind kindOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return FileKind::Regular;
    case S_IFDIR:
        return FileKind::Folder;
    case S_IFCHR:
        return FileKind::Device;
#if !defined(_WIN32)
    case S_IFBLK:
        return FileKind::Device;
    case S_IFLNK:
        return FileKind::Link;
    case S_IFSOCK:
        return FileKind::Socket;
#endif
    case S_IFIFO:
        return FileKind::Pipe;
    default:
        return FileKind::Other;
    }
}

// Shared by named files and standard input. The caller supplies what the system says about write
// access, since the mode alone cannot tell whether this process may write.
FileFacts factsFrom(const StatBuffer& buffer, bool writable)
{
    FileFacts facts;
    facts.kind = kindOf(static_cast<unsigned>(buffer.st_mode));
    facts.device = static_cast<std::uint64_t>(buffer.st_dev);
    facts.inode = static_cast<std::uint64_t>(buffer.st_ino);
    // Drops the file type and keeps the set-ID and sticky bits with the nine access bits: 0100644
    // becomes 0644.
    facts.permissions = static_cast<unsigned>(buffer.st_mode) & 07777u;
#if !defined(_WIN32)
    facts.identified = true;
    facts.owner = static_cast<std::int64_t>(buffer.st_uid);
    facts.group = static_cast<std::int64_t>(buffer.st_gid);
#endif
    // Root may write anything: a file nobody may write is still read-only to us.
    facts.writable = writable && (facts.permissions & 0222u) != 0;
    return facts;
}

}  // namespace

// Any failure to reach the file gives nothing, not just a missing name; a caller that needs the
// reason has to get it by opening the file.
std::optional<FileFacts> factsOf(const Core::NativePath& path, bool followLinks)
{
    StatBuffer buffer{};
    if (statOf(path, buffer, followLinks) != 0) return std::nullopt;
#if defined(_WIN32)
    const bool writable = _waccess(path.c_str(), 2) == 0;
#else
    const bool writable = ::access(path.c_str(), W_OK) == 0;
#endif
    return factsFrom(buffer, writable);
}

std::optional<FileFacts> standardInputFacts()
{
    StatBuffer buffer{};
    if (statOfStandardInput(buffer) != 0) return std::nullopt;
    // Standard input is only read from, so it is reported as not writable without asking.
    return factsFrom(buffer, false);
}

// A refused change of owner is tolerated, first by trying the group alone and then by going on,
// but a refused change of permissions throws. The new file then keeps its own owner.
void takeOverAttributes(const Core::NativePath& path, const FileFacts& replaced)
{
#if defined(_WIN32)
    // Windows knows only read-only or not, so the owner's write bit decides: 0644 gives a writable
    // file, 0444 a read-only one.
    if (_wchmod(path.c_str(), (replaced.permissions & 0200u) ? _S_IREAD | _S_IWRITE : _S_IREAD) != 0)
#else
    // The owner first: changing it may clear the set-user-ID bits that chmod then restores.
    if (::chown(path.c_str(), static_cast<uid_t>(replaced.owner), static_cast<gid_t>(replaced.group)) != 0)
        (void)!::chown(path.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(replaced.group));  // a group of ours
    if (::chmod(path.c_str(), static_cast<mode_t>(replaced.permissions)) != 0)
#endif
        throw Core::IOException("cannot give the book the permissions of the one it replaces: " +
                                std::string(std::strerror(errno)));
}

// The results carry their article because callers set them into sentences, after "is" or "not".
const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular:
        return "a file";
    case FileKind::Folder:
        return "a folder";
    case FileKind::Link:
        return "a symbolic link";
    case FileKind::Pipe:
        return "a pipe";
    case FileKind::Device:
        return "a device";
    case FileKind::Socket:
        return "a socket";
    case FileKind::Other:
        // Leaves the switch for the general phrase below; without a default label, compilers can
        // warn when a new kind is not handled.
        break;
    }
    return "not a file";
}

}  // namespace Cli
