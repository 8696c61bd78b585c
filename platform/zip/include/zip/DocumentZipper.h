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
// Local headers carry the true CRC-32 and sizes (no data descriptors); names are flagged UTF-8;
// stored entries have no extra field (EPUB's mimetype needs that). Archives that would need
// Zip64 are refused with Core::IOException naming the entry.
class DocumentZipper : public Core::Object {
public:
    enum class OpenMode : int { Create = 0 };

    // Entry times are DateTime::now() at construction (SOURCE_DATE_EPOCH honoured).
    DocumentZipper(Core::SmartPtr<Core::IO::Stream> output, OpenMode mode);
    ~DocumentZipper() override;   // finishes the archive if finish() was not called; never throws

    void addFile(Core::SmartPtr<Core::IO::IFile> file, int level);
    void addEntry(std::string_view name, std::string_view bytes, int level);
    // Writes the central directory. Throws IOException on failure; later calls do nothing.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
