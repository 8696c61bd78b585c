#include "ZipRecords.h"

namespace Zip {

namespace {

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint16_t versionMadeBy = 20;  // host 0 (MS-DOS attributes), APPNOTE 2.0

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::uint16_t versionNeeded(const EntryRecord& entry) { return entry.method == methodDeflated ? 20 : 10; }

// The run of fields that the local and the central header share, in the same order.
void putEntryFields(std::vector<std::uint8_t>& out, const EntryRecord& entry, DosTimestamp time)
{
    put16(out, versionNeeded(entry));
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, time.time);
    put16(out, time.date);
    put32(out, entry.crc32);
    put32(out, entry.compressedSize);
    put32(out, entry.uncompressedSize);
    put16(out, static_cast<std::uint32_t>(entry.name.size()));
    put16(out, 0);  // extra field length
}

}  // namespace

void appendLocalHeader(std::vector<std::uint8_t>& out, const EntryRecord& entry, DosTimestamp time)
{
    put32(out, localHeaderSignature);
    putEntryFields(out, entry, time);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
}

void appendCentralHeader(std::vector<std::uint8_t>& out, const EntryRecord& entry, DosTimestamp time)
{
    put32(out, centralHeaderSignature);
    put16(out, versionMadeBy);
    putEntryFields(out, entry, time);
    put16(out, 0);  // comment length
    put16(out, 0);  // disk number start
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, entry.localHeaderOffset);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
}

void appendEndRecord(std::vector<std::uint8_t>& out, std::uint16_t entryCount, std::uint32_t directorySize,
                     std::uint32_t directoryOffset)
{
    put32(out, endRecordSignature);
    put16(out, 0);  // number of this disk
    put16(out, 0);  // disk where the central directory starts
    put16(out, entryCount);
    put16(out, entryCount);
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);  // comment length
}

}  // namespace Zip
