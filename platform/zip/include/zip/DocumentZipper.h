#pragma once

#include <core/DateTime.h>
#include <core/Object.h>
#include <core/SmartPtr.h>
#include <core/io/Directory.h>
#include <core/io/Stream.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zip {
class Deflater;

// An entry's bytes made ready for the archive: checked, CRC-32 taken, deflated (or kept, when
// deflate would not shrink them). Made on any thread, written by DocumentZipper::addPrepared.
struct PreparedEntry {
    std::string name;
    std::uint32_t crc32 = 0;
    std::uint32_t uncompressedSize = 0;
    bool deflated = false;
    std::string data;  // what goes into the archive
};

// Prepares entries; one per thread, as it keeps its compressor from entry to entry.
class EntryPreparer {
public:
    EntryPreparer();
    ~EntryPreparer();
    EntryPreparer(const EntryPreparer&) = delete;
    EntryPreparer& operator=(const EntryPreparer&) = delete;

    // Throws Core::IOException for an unsafe name or an entry too large without Zip64, and
    // Core::ArgumentException for a level outside -1 to 12, as DocumentZipper::addEntry does.
    PreparedEntry prepare(std::string_view name, std::string_view bytes, int level);

private:
    std::unique_ptr<Deflater> deflater_;
};
}  // namespace Zip

// Writes a zip archive to a stream, one entry per addFile, in call order.
// Level 0 stores, level -1 deflates at the default level (6), 1-12 as libdeflate defines.
// Local headers carry the true CRC-32 and sizes (no data descriptors); names with non-ASCII
// bytes are flagged UTF-8; no entry has an extra field (EPUB's mimetype needs that). An entry
// that deflate would not shrink is stored. Archives that would need Zip64, unsafe names
// (empty, "\\", leading "/", "..", drive letters) and duplicates are refused with
// Core::IOException naming the entry; stream failures are rethrown naming it too.
// Memory: entry data is written at once and never kept, only the central-directory records.
class DocumentZipper : public Core::Object {
public:
    enum class OpenMode : int { Create = 0 };

    // Entry times are DateTime::now() at construction (SOURCE_DATE_EPOCH honoured).
    DocumentZipper(Core::SmartPtr<Core::IO::Stream> output, OpenMode mode);
    ~DocumentZipper() override;  // finishes the archive if finish() was not called; never throws

    // The entry name is file->getFullPath() as UTF-8; the bytes are read in place.
    void addFile(Core::SmartPtr<Core::IO::IFile> file, int level);
    // Levels other than -1 to 12 throw Core::ArgumentException. Throws after finish().
    void addEntry(std::string_view name, std::string_view bytes, int level);
    // Writes an entry prepared before, maybe on another thread; the same checks as addEntry.
    void addPrepared(Zip::PreparedEntry entry);
    // Writes the central directory. Throws IOException on failure; later calls do nothing.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
