#include "OutputTarget.h"

#include <core/Exception.h>

#include <filesystem>
#include <string>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// As many as Linux follows before ELOOP.
constexpr int kMaxLinks = 40;

[[noreturn]] void refuse(const Core::NativePath& given, const std::string& why)
{
    throw Core::IOException("cannot write \"" + Core::displayName(given) + "\": " + why);
}

// The file a chain of symbolic links ends at (which may not exist yet: writing through a
// dangling link creates its target, as the shell's ">" does).
Core::NativePath followLinks(const Core::NativePath& given)
{
    Core::NativePath path = given;
    for (int links = 0;; ++links) {
        const auto facts = factsOf(path, false);
        if (!facts || facts->kind != FileKind::Link) return path;
        if (links == kMaxLinks) refuse(given, "too many levels of symbolic links");
        std::error_code error;
        const Core::NativePath target = fs::read_symlink(path, error);
        if (error) refuse(given, "cannot read the symbolic link " + Core::displayName(path));
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

}  // namespace

OutputTarget findOutputTarget(const Core::NativePath& given)
{
    OutputTarget target;
    target.given = given;
    if (given == Core::NativePath("-")) return target;
    if (!given.has_filename()) refuse(given, "it names a folder");
    target.path = followLinks(given);
    target.existing = factsOf(target.path);
    if (!target.existing) {
        const Core::NativePath folder = target.path.parent_path().empty() ? "." : target.path.parent_path();
        const auto folderFacts = factsOf(folder);
        if (!folderFacts) refuse(given, "the folder " + Core::displayName(folder) + " does not exist");
        if (folderFacts->kind != FileKind::Folder) refuse(given, Core::displayName(folder) + " is not a folder");
        target.kind = OutputTarget::Kind::File;
        return target;
    }
    switch (target.existing->kind) {
    case FileKind::Regular:
        // Renaming over a book we could not write would replace it behind its owner's back.
        if (!target.existing->writable) refuse(given, "the file is read-only");
        target.kind = OutputTarget::Kind::File;
        return target;
    case FileKind::Pipe:
    case FileKind::Device:
        target.kind = OutputTarget::Kind::Stream;
        return target;
    default:
        refuse(given, std::string("it is ") + kindName(target.existing->kind));
    }
}

}  // namespace Cli
