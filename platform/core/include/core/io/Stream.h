#pragma once

#include <core/ByteArray.h>
#include <core/Export.h>
#include <core/Object.h>

#include <cstddef>
#include <cstdint>

namespace Core::IO {

enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

// A byte stream with a position. Failures throw Core::IOException.
class FO2EPUB_API Stream : public Object {
public:
    ~Stream() override;

    // Reads up to count bytes into buffer[start...]; returns how many were read (0 at the end).
    std::size_t read(ByteArray& buffer, std::size_t start, std::size_t count);
    // Writes buffer[start, start + count).
    void write(const ByteArray& buffer, std::size_t start, std::size_t count);

    virtual std::size_t read(void* destination, std::size_t count) = 0;
    virtual void write(const void* source, std::size_t count) = 0;
    virtual std::uint64_t length() = 0;
    virtual void seek(std::int64_t position, SeekOrigin origin) = 0;
    virtual std::uint64_t position() = 0;
    // Passes buffered bytes to the device; a no-op for memory.
    virtual void flush() {}
};

}  // namespace Core::IO
