#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace Cli {

// Validates a finished book with epubcheck (run as "java -jar EPUBCHECK BOOK"), its messages
// going to standard error. Returns whether epubcheck found no error; when epubcheck or Java
// is not installed, says so on `errors` and returns false.
bool passesEpubCheck(const std::filesystem::path& book, const std::string& shownName, std::ostream& errors);

}  // namespace Cli
