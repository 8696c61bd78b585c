/*
 * Loads the benchmark document from disk on the first call and gives later callers a reference to
 * the same in-memory string, kept until exit.
 */
#include "BenchBook.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Bench {

const std::string& book()
{
    static const std::string bytes = [] {
        const char* path = std::getenv("FO2EPUB_BENCH_BOOK");
        std::ifstream file(path ? path : FO2EPUB_BENCH_BOOK, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read the benchmark book");
        return std::string{std::istreambuf_iterator<char>(file), {}};
    }();
    return bytes;
}

}  // namespace Bench
