#pragma once

#include <core/String.h>
#include <core/io/Stream.h>

#include <cstdio>

namespace Core::IO {

enum class FileMode { Read, CreateNew /* create or truncate, for writing */ };

// A file on disk; standard input or output when the path is "-".
class FO2EPUB_API FileStream : public Stream {
public:
    // Throws IOException naming the path when the file cannot be opened.
    FileStream(const String& path, FileMode mode);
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
    std::uint64_t transferred_ = 0;  // the position of a pipe, which cannot tell its own
};

}  // namespace Core::IO
