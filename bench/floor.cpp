// The floor of one conversion: parse the FO once into a DOM, then deflate (level 6) and
// CRC as many bytes as the FO holds, once. Prints: seconds, deflated size, crc32.
// Usage: fo2epub_floor FO
#include <libdeflate.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fo2epub_floor FO\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "fo2epub_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string fo{std::istreambuf_iterator<char>(file), {}};

    const auto start = std::chrono::steady_clock::now();
    pugi::xml_document doc;
    if (!doc.load_buffer(fo.data(), fo.size(), pugi::parse_default | pugi::parse_ws_pcdata)) return 1;
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    std::vector<char> deflated(libdeflate_deflate_compress_bound(compressor.get(), fo.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor.get(), fo.data(), fo.size(), deflated.data(), deflated.size());
    const unsigned crc = libdeflate_crc32(0, fo.data(), fo.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %zu %08x\n", seconds, size, crc);
    return 0;
}
