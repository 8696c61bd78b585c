/*
 * Writes a zip archive strictly forwards: each entry's local header and data go to the stream at
 * once, and finish adds the central directory from the records kept. Files and raw bytes pass
 * through prepareWith, which checks and compresses them, then through addPrepared, which writes
 * them. EntryPreparer runs that first step with a Deflater of its own, so compression can happen
 * on other threads. Impl takes no lock, so calls on one DocumentZipper must not overlap.
 */
#include <zip/DocumentZipper.h>

#include "Deflater.h"
#include "DosTimestamp.h"
#include "EntryName.h"
#include "ZipRecords.h"

#include <core/Exception.h>

#include <libdeflate.h>

#include <optional>
#include <string>
#include <unordered_set>

using Core::IOException;

namespace {

// Open leads to Finished or Broken, and neither leads back. A refused entry leaves the state Open;
// a failed write does not, as the stream may hold half an entry.
enum class ZipperState { Open, Finished, Broken };

int deflateLevel(int level)
{
    if (level == -1) return 6;
    if (level < 0 || level > 12)
        throw Core::ArgumentException("zip compression level " + std::to_string(level) +
                                      " is not -1 (default), 0 (stored) or 1 to 12");
    return level;
}

}  // namespace

struct DocumentZipper::Impl {
    Core::SmartPtr<Core::IO::Stream> output;
    Zip::DosTimestamp timestamp;
    Zip::Deflater deflater;
    std::vector<Zip::EntryRecord> entries;  // only what the central directory needs
    std::unordered_set<std::string> names;
    std::vector<std::uint8_t> headerBuffer;  // reused for every local header
    std::uint64_t offset = 0;                // bytes written so far; the stream may not seek
    ZipperState state = ZipperState::Open;

    void write(const void* bytes, std::size_t count)
    {
        output->write(bytes, count);
        // Counted only once the stream has taken the bytes. After a throw the count may be short,
        // which is why callers then set Broken.
        offset += count;
    }

    void requireOpen(std::string_view name) const
    {
        if (state == ZipperState::Finished)
            throw IOException("cannot add zip entry '" + std::string(name) + "': the archive is finished");
        if (state == ZipperState::Broken)
            throw IOException("cannot add zip entry '" + std::string(name) +
                              "': the archive is incomplete after an earlier write failure");
    }

    void addEntry(std::string_view name, std::string_view bytes, int level);
    void addPrepared(Zip::PreparedEntry prepared);
    // Writes the local header and the data of a checked entry, and records it.
    void write(std::string name, std::uint32_t crc32, std::uint64_t size, std::string_view data, bool deflated);
    void finish();
};

namespace Zip {
namespace {

std::string quotedEntry(std::string_view name) { return "zip entry '" + std::string(name) + "'"; }

// Touches nothing but the deflater it is given, so threads with separate deflaters can run it side
// by side. Name, level and size are checked before the costly CRC and compression.
PreparedEntry prepareWith(Deflater& deflater, std::string_view name, std::string_view bytes, int level)
{
    checkEntryName(name);
    const int deflate = level == 0 ? 0 : deflateLevel(level);
    if (bytes.size() >= sizeLimit)
        throw IOException("cannot add " + quotedEntry(name) + ": entries of 4 GiB or more need Zip64");
    PreparedEntry entry;
    entry.name = std::string(name);
    entry.crc32 = libdeflate_crc32(0, bytes.data(), bytes.size());
    entry.uncompressedSize = static_cast<std::uint32_t>(bytes.size());
    std::optional<std::string_view> deflated;
    if (deflate != 0) deflated = deflater.compress(bytes, deflate);
    // No result means deflate would not shrink the bytes: a one-byte input, for example, is stored
    // at any level.
    entry.deflated = deflated.has_value();
    // Copied because the compressed view points into the deflater's buffer, which the next entry
    // overwrites.
    entry.data = std::string(deflated ? *deflated : bytes);
    return entry;
}

}  // namespace

EntryPreparer::EntryPreparer() : deflater_(std::make_unique<Deflater>()) {}
EntryPreparer::~EntryPreparer() = default;

PreparedEntry EntryPreparer::prepare(std::string_view name, std::string_view bytes, int level)
{
    return prepareWith(*deflater_, name, bytes, level);
}

}  // namespace Zip

void DocumentZipper::Impl::addEntry(std::string_view name, std::string_view bytes, int level)
{
    // Checked here as well as in addPrepared, so that a closed archive is refused before any time
    // goes into compression.
    requireOpen(name);
    addPrepared(Zip::prepareWith(deflater, name, bytes, level));
}

void DocumentZipper::Impl::addPrepared(Zip::PreparedEntry prepared)
{
    requireOpen(prepared.name);
    const std::string quoted = Zip::quotedEntry(prepared.name);
    // Names are compared byte for byte, so "a.txt" and "A.txt" are different entries. Nothing has
    // been written yet, so the caller can carry on after this refusal.
    if (names.count(prepared.name)) throw IOException("duplicate " + quoted);
    if (entries.size() >= Zip::maxEntries)
        throw IOException("cannot add " + quoted + ": an archive of more than 65,535 entries needs Zip64");
    write(std::move(prepared.name), prepared.crc32, prepared.uncompressedSize, prepared.data, prepared.deflated);
}

void DocumentZipper::Impl::write(std::string name, std::uint32_t crc32, std::uint64_t size, std::string_view data,
                                 bool deflated)
{
    // Built before the name is moved away, for the error messages below.
    const std::string quoted = Zip::quotedEntry(name);
    Zip::EntryRecord entry;
    entry.name = std::move(name);
    entry.crc32 = crc32;
    entry.compressedSize = static_cast<std::uint32_t>(data.size());
    entry.uncompressedSize = static_cast<std::uint32_t>(size);
    // Still the position before the header, which is where readers look for this entry. The
    // narrowing is harmless because the limit check below throws before a byte goes out.
    entry.localHeaderOffset = static_cast<std::uint32_t>(offset);
    entry.method = deflated ? Zip::methodDeflated : Zip::methodStored;
    entry.flags = Zip::hasNonAsciiBytes(entry.name) ? Zip::flagUtf8Name : 0;

    // The central directory must start below 4 GiB as well, so the entry has to end there.
    if (offset + Zip::localHeaderSize + entry.name.size() + data.size() >= Zip::sizeLimit)
        throw IOException("cannot add " + quoted + ": archives of 4 GiB or more need Zip64");

    headerBuffer.clear();
    Zip::appendLocalHeader(headerBuffer, entry, timestamp);
    try {
        write(headerBuffer.data(), headerBuffer.size());
        write(data.data(), data.size());
    } catch (const Core::Exception& e) {
        state = ZipperState::Broken;
        throw IOException("writing " + quoted + ": " + e.message());
    } catch (...) {
        state = ZipperState::Broken;  // part of the entry may be out already
        throw;
    }
    // Recorded only after both writes succeed, so the central directory never lists a partial
    // entry.
    names.insert(entry.name);
    entries.push_back(std::move(entry));
}

void DocumentZipper::Impl::finish()
{
    if (state == ZipperState::Finished) return;
    if (state == ZipperState::Broken)
        throw IOException("cannot finish the zip archive: it is incomplete after an earlier write failure");
    std::vector<std::uint8_t> directory;
    // The size is worked out ahead, for the limit check and for a single allocation. Names of 8
    // and 12 bytes give endRecordSize + 2 * centralHeaderSize + 20.
    std::size_t directorySize = Zip::endRecordSize;
    for (const Zip::EntryRecord& entry : entries) directorySize += Zip::centralHeaderSize + entry.name.size();
    if (offset + directorySize >= Zip::sizeLimit) {
        state = ZipperState::Broken;
        throw IOException("cannot finish the zip archive: a central directory beyond 4 GiB needs Zip64");
    }
    directory.reserve(directorySize);
    for (const Zip::EntryRecord& entry : entries) Zip::appendCentralHeader(directory, entry, timestamp);
    // Both values are read before they change: directory.size() does not yet include the end
    // record, and offset is still where the directory starts. The entry count fits 16 bits because
    // addPrepared enforces maxEntries.
    Zip::appendEndRecord(directory, static_cast<std::uint16_t>(entries.size()),
                         static_cast<std::uint32_t>(directory.size()), static_cast<std::uint32_t>(offset));
    try {
        write(directory.data(), directory.size());
        output->flush();
    } catch (const Core::Exception& e) {
        state = ZipperState::Broken;
        throw IOException("writing the zip central directory: " + e.message());
    } catch (...) {
        state = ZipperState::Broken;
        throw;
    }
    // Set only after the flush succeeds. The compressor, records and names are then dropped, as
    // the object may live on long after the archive.
    state = ZipperState::Finished;
    deflater.release();
    entries.clear();
    entries.shrink_to_fit();
    names.clear();
}

DocumentZipper::DocumentZipper(Core::SmartPtr<Core::IO::Stream> output, OpenMode mode) : impl_(std::make_unique<Impl>())
{
    // When the constructor throws, the destructor does not run, so no finish is attempted without
    // a stream.
    if (!output) throw Core::ArgumentException("DocumentZipper needs an output stream");
    if (mode != OpenMode::Create) throw Core::ArgumentException("DocumentZipper can only create a new archive");
    impl_->output = std::move(output);
    // Taken once, so all entries carry the same time in both their headers.
    impl_->timestamp = Zip::toDosTimestamp(Core::DateTime::now());
}

DocumentZipper::~DocumentZipper()
{
    // A failure here was either surfaced by an explicit finish() or cannot be reported.
    try {
        // A Broken archive is skipped, as finish would only throw again. An exception leaving a
        // destructor would end the program, hence the catch of everything.
        if (impl_->state == ZipperState::Open) impl_->finish();
    } catch (...) {
    }
}

void DocumentZipper::addFile(Core::SmartPtr<Core::IO::IFile> file, int level)
{
    const std::string name = file->getFullPath().toUtf8();
    impl_->addEntry(name, file->contents(), level);
}

void DocumentZipper::addEntry(std::string_view name, std::string_view bytes, int level)
{
    impl_->addEntry(name, bytes, level);
}

void DocumentZipper::addPrepared(Zip::PreparedEntry entry) { impl_->addPrepared(std::move(entry)); }

void DocumentZipper::finish() { impl_->finish(); }
