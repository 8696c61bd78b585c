#pragma once

#include <string>

namespace Bench {

// The generated book (FO2EPUB_BENCH_BOOK, or the file the environment variable of that name
// gives), read once.
const std::string& book();

}  // namespace Bench
