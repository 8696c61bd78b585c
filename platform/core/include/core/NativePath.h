#pragma once

#include <core/Export.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Core {

// A file name as the operating system holds it: bytes on POSIX, UTF-16 on Windows. A name
// that is not UTF-8 (a Latin-1 "caf\xe9.fo") stays these bytes from the command line to the
// open call; only messages turn it into text, with displayName.
using NativePath = std::filesystem::path;

// A command-line argument as a path: its bytes as they are on POSIX; on Windows, where the
// tool reads its arguments as UTF-8, converted to the wide form the system calls take.
FO2EPUB_API NativePath pathFromArgument(std::string_view argument);

// The path as UTF-8 for a message: bytes that are not UTF-8 appear as \xHH, so that the
// user sees which name was meant.
FO2EPUB_API std::string displayName(const NativePath& path);

}  // namespace Core
