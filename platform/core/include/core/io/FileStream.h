#pragma once

#include <core/NativePath.h>
#include <core/String.h>
#include <core/io/Stream.h>

#include <cstdio>
#include <memory>

namespace Core::IO {

enum class FileMode {
    Read,
    CreateNew,        // create or truncate, for writing
    CreateExclusive,  // create for writing; fails when the name exists (a file, a link, anything)
    WriteExisting,    // write into what exists (a device, a pipe): neither created nor truncated
};

// A file on disk; standard input or output when the path is "-".
class FO2EPUB_API FileStream : public Stream {
public:
    // Throws IOException naming the path when the file cannot be opened.
    FileStream(const String& path, FileMode mode);
    // The same by the system's own name, which need not be UTF-8.
    FileStream(const NativePath& path, FileMode mode);
    // UTF-8 names, as text.
    FileStream(const char* path, FileMode mode) : FileStream(String(path), mode) {}
    FileStream(const std::string& path, FileMode mode) : FileStream(String(path), mode) {}
    ~FileStream() override;

    using Stream::read;
    using Stream::write;
    std::size_t read(void* destination, std::size_t count) override;
    void write(const void* source, std::size_t count) override;
    std::uint64_t length() override;
    void seek(std::int64_t position, SeekOrigin origin) override;
    std::uint64_t position() override;
    void flush() override;
    // Flushes and closes; throws IOException when the data could not be written.
    void close();

private:
    String path_;
    std::FILE* file_ = nullptr;
    bool owned_ = true;
    // A file written in many small pieces (an archive's headers and entries) goes out in
    // large writes; stdio's own buffer is a page.
    std::unique_ptr<char[]> writeBuffer_;
    std::uint64_t transferred_ = 0;  // the position of a pipe, which cannot tell its own
};

}  // namespace Core::IO
