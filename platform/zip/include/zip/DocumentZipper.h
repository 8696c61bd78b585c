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
    // Writes the central directory. Throws IOException on failure; later calls do nothing.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
