/*
 * Walks the framing of a PNG, JPEG or GIF from start to end without decoding pixels, and returns
 * the first fault as a phrase, or an empty string. The walkers share one pattern: an offset moves
 * from block to block, and each stored length is compared with the bytes left before it is used.
 * Whatever follows the end marker is not looked at.
 */
#include "package/ImageStructure.h"

#include <libdeflate.h>

#include <cstdint>

namespace EPUB {

namespace {

std::uint32_t bigEndian32(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint8_t byteAt(std::string_view b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }

// Needs the eight signature bytes to be present, since the sizes are unsigned. Each chunk is
// length, type, data and CRC, so 12 bytes surround the data: an IHDR of 13 takes 25 bytes, and the
// next chunk starts at 33.
std::string pngFault(std::string_view b)
{
    constexpr std::size_t kSignature = 8;
    bool first = true;
    for (std::size_t at = kSignature;;) {
        if (b.size() - at < 12) return "the PNG data ends before its IEND chunk";
        const std::uint32_t length = bigEndian32(b, at);
        const std::string_view type = b.substr(at + 4, 4);
        // Subtracting on the right keeps a huge length from wrapping around; the CRC read below
        // relies on this bound.
        if (length > b.size() - at - 12) return "a PNG chunk runs past the end of the file";
        if (first && (type != "IHDR" || length != 13)) return "the PNG data does not begin with its IHDR chunk";
        first = false;
        // The CRC covers the four type bytes and the data, but not the length field.
        const std::uint32_t crc = libdeflate_crc32(0, b.data() + at + 4, length + 4);
        if (crc != bigEndian32(b, at + 8 + length)) return "the PNG chunk " + std::string(type) + " fails its CRC";
        at += 12 + length;
        if (type == "IEND") return {};
    }
}

std::string jpegFault(std::string_view b)
{
    bool frame = false;
    std::size_t at = 2;  // past SOI
    while (true) {
        while (at < b.size() && byteAt(b, at) != 0xFF) {
            // Only entropy-coded data (after a scan) may stand between markers.
            if (!frame) return "the JPEG data has bytes where a marker belongs";
            ++at;
        }
        while (at < b.size() && byteAt(b, at) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return "the JPEG data ends before its EOI marker";
        const std::uint8_t marker = byteAt(b, at++);
        if (marker == 0xD9) return frame ? std::string() : "the JPEG data holds no scan";
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            if (!frame && marker != 0x01) return "the JPEG data has scan bytes before any scan";
            continue;  // stuffed byte, restart marker or TEM: no length
        }
        if (b.size() - at < 2) return "the JPEG data ends inside a marker segment";
        // The length counts its own two bytes, so less than 2 is invalid, and 16 moves from the
        // length field straight to the next marker.
        const std::size_t length = std::size_t(byteAt(b, at)) << 8 | byteAt(b, at + 1);
        if (length < 2 || length > b.size() - at) return "a JPEG marker segment runs past the end of the file";
        at += length;
        if (marker == 0xDA) frame = true;  // start of scan: entropy-coded data follows
    }
}

// Skips GIF data sub-blocks (size byte, bytes) up to the empty one; false when they run out.
bool skipSubBlocks(std::string_view b, std::size_t& at)
{
    // On success the offset is left just past the empty block, where the caller reads on.
    while (at < b.size()) {
        const std::size_t size = byteAt(b, at++);
        if (size == 0) return true;
        if (size > b.size() - at) return false;
        at += size;
    }
    return false;
}

std::string gifFault(std::string_view b)
{
    constexpr std::size_t kHeader = 13;  // signature, version, logical screen descriptor
    if (b.size() < kHeader) return "the GIF data ends inside its header";
    std::size_t at = kHeader;
    const std::uint8_t flags = byteAt(b, 10);
    // The low three bits give the table size: 0 means 6 bytes, 7 means 768. An offset pushed past
    // the end skips the loop and yields the trailer fault.
    if (flags & 0x80) at += 3u << ((flags & 0x07) + 1);  // global color table
    while (at < b.size()) {
        const std::uint8_t block = byteAt(b, at++);
        if (block == 0x3B) return {};
        if (block == 0x21) {
            if (at >= b.size()) break;
            ++at;  // the extension's label
            if (!skipSubBlocks(b, at)) break;
        } else if (block == 0x2C) {
            // Nine descriptor bytes plus the code size; the flags are the descriptor's last byte.
            if (b.size() - at < 10) break;  // descriptor and LZW code size
            const std::uint8_t local = byteAt(b, at + 8);
            at += 9;
            if (local & 0x80) at += 3u << ((local & 0x07) + 1);
            if (at >= b.size()) break;
            ++at;  // LZW minimum code size
            if (!skipSubBlocks(b, at)) break;
        } else {
            return "the GIF data holds an unknown block";
        }
    }
    return "the GIF data ends before its trailer";
}

}  // namespace

std::string imageStructureFault(std::string_view bytes, ImageType type)
{
    switch (type) {
    case ImageType::Png:
        return pngFault(bytes);
    case ImageType::Jpeg:
        return jpegFault(bytes);
    case ImageType::Gif:
        return gifFault(bytes);
    case ImageType::Svg:
        return {};
    case ImageType::Unknown:
        break;
    }
    return "its format is not PNG, JPEG, GIF or SVG";
}

}  // namespace EPUB
