#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct libdeflate_compressor;

namespace Zip {

// Raw DEFLATE (RFC 1951) through libdeflate. The compressor and the output buffer are kept
// and reused for every entry: allocating a compressor costs far more than a small entry.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The compressed bytes (valid until the next call), or nothing when they would not be
    // smaller than the input, so that the caller stores it instead. level is 1-12.
    std::optional<std::string_view> compress(std::string_view input, int level);
    // Frees the compressor and the buffer; a later compress() allocates them again.
    void release();

private:
    struct FreeCompressor {
        void operator()(libdeflate_compressor* c) const;
    };
    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
    int compressorLevel_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;  // not zero-filled: it is only written to
    std::size_t bufferSize_ = 0;
};

}  // namespace Zip
