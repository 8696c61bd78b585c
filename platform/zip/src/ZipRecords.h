#pragma once

#include "DosTimestamp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zip {

// Limits of the classic (non-Zip64) format; APPNOTE 4.4.
constexpr std::uint64_t maxEntries = 0xFFFF;
constexpr std::uint64_t sizeLimit = 0xFFFFFFFF;  // sizes and offsets must stay below this

constexpr std::uint16_t methodStored = 0;
constexpr std::uint16_t methodDeflated = 8;
constexpr std::uint16_t flagUtf8Name = 1u << 11;

constexpr std::size_t localHeaderSize = 30;
constexpr std::size_t centralHeaderSize = 46;
constexpr std::size_t endRecordSize = 22;

// What the central directory must repeat about an entry once its data is gone.
struct EntryRecord {
    std::string name;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t localHeaderOffset = 0;
    std::uint16_t method = methodStored;
    std::uint16_t flags = 0;
};

// Each appends one record, little-endian, with no extra field and no comment.
void appendLocalHeader(std::vector<std::uint8_t>& out, const EntryRecord& entry, DosTimestamp time);
void appendCentralHeader(std::vector<std::uint8_t>& out, const EntryRecord& entry, DosTimestamp time);
void appendEndRecord(std::vector<std::uint8_t>& out, std::uint16_t entryCount, std::uint32_t directorySize,
                     std::uint32_t directoryOffset);

}  // namespace Zip
