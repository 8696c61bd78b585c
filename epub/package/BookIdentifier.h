#pragma once

#include <string>
#include <vector>

namespace EPUB {

// "urn:uuid:" and a version 5 UUID of the content file names, for a book whose identifier
// was not set: deterministic, so the same book keeps its identifier.
std::string identifierFromFileNames(const std::vector<std::string>& names);

}  // namespace EPUB
