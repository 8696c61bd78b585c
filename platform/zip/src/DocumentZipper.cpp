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
    void finish();
};

void DocumentZipper::Impl::addEntry(std::string_view name, std::string_view bytes, int level)
{
    requireOpen(name);
    Zip::checkEntryName(name);
    const int deflate = level == 0 ? 0 : deflateLevel(level);
    const std::string quoted = "zip entry '" + std::string(name) + "'";
    if (names.count(std::string(name))) throw IOException("duplicate " + quoted);
    if (entries.size() >= Zip::maxEntries)
        throw IOException("cannot add " + quoted + ": an archive of more than 65,535 entries needs Zip64");
    if (bytes.size() >= Zip::sizeLimit)
        throw IOException("cannot add " + quoted + ": entries of 4 GiB or more need Zip64");

    std::optional<std::string_view> deflated;
    if (deflate != 0) deflated = deflater.compress(bytes, deflate);
    const std::string_view data = deflated ? *deflated : bytes;

    Zip::EntryRecord entry;
    entry.name = std::string(name);
    entry.crc32 = libdeflate_crc32(0, bytes.data(), bytes.size());
    entry.compressedSize = static_cast<std::uint32_t>(data.size());
    entry.uncompressedSize = static_cast<std::uint32_t>(bytes.size());
    entry.localHeaderOffset = static_cast<std::uint32_t>(offset);
    entry.method = deflated ? Zip::methodDeflated : Zip::methodStored;
    entry.flags = Zip::hasNonAsciiBytes(name) ? Zip::flagUtf8Name : 0;

    // The central directory must start below 4 GiB as well, so the entry has to end there.
    if (offset + Zip::localHeaderSize + name.size() + data.size() >= Zip::sizeLimit)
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
    names.insert(entry.name);
    entries.push_back(std::move(entry));
}

void DocumentZipper::Impl::finish()
{
    if (state == ZipperState::Finished) return;
    if (state == ZipperState::Broken)
        throw IOException("cannot finish the zip archive: it is incomplete after an earlier write failure");
    std::vector<std::uint8_t> directory;
    std::size_t directorySize = Zip::endRecordSize;
    for (const Zip::EntryRecord& entry : entries) directorySize += Zip::centralHeaderSize + entry.name.size();
    if (offset + directorySize >= Zip::sizeLimit) {
        state = ZipperState::Broken;
        throw IOException("cannot finish the zip archive: a central directory beyond 4 GiB needs Zip64");
    }
    directory.reserve(directorySize);
    for (const Zip::EntryRecord& entry : entries) Zip::appendCentralHeader(directory, entry, timestamp);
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
    state = ZipperState::Finished;
    deflater.release();
    entries.clear();
    entries.shrink_to_fit();
    names.clear();
}

DocumentZipper::DocumentZipper(Core::SmartPtr<Core::IO::Stream> output, OpenMode mode) : impl_(std::make_unique<Impl>())
{
    if (!output) throw Core::ArgumentException("DocumentZipper needs an output stream");
    if (mode != OpenMode::Create) throw Core::ArgumentException("DocumentZipper can only create a new archive");
    impl_->output = std::move(output);
    impl_->timestamp = Zip::toDosTimestamp(Core::DateTime::now());
}

DocumentZipper::~DocumentZipper()
{
    // A failure here was either surfaced by an explicit finish() or cannot be reported.
    try {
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

void DocumentZipper::finish() { impl_->finish(); }
