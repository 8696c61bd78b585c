#include "Deflater.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace Zip {

void Deflater::FreeCompressor::operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }

Deflater::Deflater() = default;
Deflater::~Deflater() = default;

void Deflater::release()
{
    compressor_.reset();
    buffer_.reset();
    bufferSize_ = 0;
}

std::optional<std::string_view> Deflater::compress(std::string_view input, int level)
{
    if (input.empty()) return std::nullopt;  // any DEFLATE stream is longer than nothing
    // A package uses one level throughout, so this allocates once per archive.
    if (!compressor_ || compressorLevel_ != level) {
        compressor_.reset();
        compressor_.reset(libdeflate_alloc_compressor(level));
        if (!compressor_) throw std::bad_alloc();
        compressorLevel_ = level;
    }
    // Room for one byte less than the input: libdeflate gives up (returns 0) once the
    // result could not be smaller, which also saves the time on incompressible data.
    const std::size_t room = input.size() - 1;
    if (room == 0) return std::nullopt;
    if (bufferSize_ < room) {
        buffer_.reset();
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        bufferSize_ = room;
    }
    const std::size_t written =
        libdeflate_deflate_compress(compressor_.get(), input.data(), input.size(), buffer_.get(), room);
    if (written == 0) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(buffer_.get()), written);
}

}  // namespace Zip
