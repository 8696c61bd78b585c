// The deflate level table: compresses each file of a book as the package does (one raw
// DEFLATE stream per entry, one compressor per level) at the levels worth weighing, and
// prints per level: level, compressed bytes, seconds (best of the runs).
// Usage: fo2epub_deflate_levels ENTRIES   where ENTRIES holds, per entry, an 8-byte
// little-endian length and that many bytes (measure.py writes it from the book's XHTML).
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fo2epub_deflate_levels ENTRIES\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string_view> entries;
    for (std::size_t at = 0; at + 8 <= all.size();) {
        std::uint64_t length = 0;
        for (int i = 0; i < 8; ++i) length |= std::uint64_t(static_cast<unsigned char>(all[at + i])) << (8 * i);
        at += 8;
        if (length > all.size() - at) return 1;
        entries.emplace_back(all.data() + at, length);
        at += length;
    }
    std::size_t largest = 0;
    for (std::string_view e : entries) largest = std::max(largest, e.size());
    std::vector<char> out(largest + 1024);
    constexpr int kRuns = 3;
    for (int level : {1, 3, 4, 5, 6, 7, 9, 12}) {
        std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
            libdeflate_alloc_compressor(level), libdeflate_free_compressor);
        double best = 1e9;
        std::size_t total = 0;
        for (int run = 0; run < kRuns; ++run) {
            total = 0;
            const auto start = std::chrono::steady_clock::now();
            for (std::string_view e : entries) {
                // As the zipper does: a result no smaller than the input is stored instead.
                std::size_t n = e.size() > 1 ? libdeflate_deflate_compress(compressor.get(), e.data(), e.size(),
                                                                           out.data(), e.size() - 1)
                                             : 0;
                total += n ? n : e.size();
            }
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%d %zu %.4f\n", level, total, best);
    }
    return 0;
}
