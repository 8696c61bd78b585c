#pragma once

#include <string>
#include <string_view>

namespace EPUB {

// True for a single file name that stays in its folder on every system that unpacks the
// book: not empty, no folder separators, no ".", "..", drive letters or control characters,
// nothing Windows refuses in a name.
bool isPlainFileName(std::string_view name);

// True when the name is one the package itself uses inside "OEBPS/".
bool isReservedPackageName(std::string_view name);

}  // namespace EPUB
