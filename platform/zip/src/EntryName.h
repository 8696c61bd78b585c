#pragma once

#include <string_view>

namespace Zip {

// Throws Core::IOException naming the entry when the name could escape the extraction
// folder or is not a portable relative path: empty, "\", a leading "/", a ".." segment,
// a drive letter, a NUL byte, malformed UTF-8, or longer than a zip header can hold.
void checkEntryName(std::string_view name);

// Bit 11 of the general-purpose flag is only needed, and only set, for such names.
bool hasNonAsciiBytes(std::string_view name);

}  // namespace Zip
