/*
 * Provides files whose contents live in a memory stream. The writer fills that stream directly,
 * while getStream hands out a read-only reader over the same bytes with its own position, starting
 * at 0. Bytes are therefore readable as soon as they are written, without closing anything.
 */
#include "MemoryFile.h"

#include <core/Exception.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Core::IO {

namespace {

// Reads the file's bytes with a position of its own, so the writer's position is untouched.
class MemoryFileReader : public Stream {
public:
    explicit MemoryFileReader(SmartPtr<MemoryStream> source) : source_(std::move(source)) {}

    using Stream::read;
    using Stream::write;
    std::size_t read(void* destination, std::size_t count) override
    {
        // The view is fetched anew for each read, since the writer may have grown or moved the
        // buffer in the meantime.
        const std::string_view bytes = source_->view();
        // A position at or past the end reads nothing; the test also keeps the subtraction below
        // from wrapping.
        if (position_ >= bytes.size() || count == 0) return 0;
        const std::size_t n = std::min(count, bytes.size() - position_);
        std::memcpy(destination, bytes.data() + position_, n);
        position_ += n;
        return n;
    }
    void write(const void*, std::size_t) override
    {
        throw IOException("a file of the memory tree is read through this stream, not written");
    }
    std::uint64_t length() override { return source_->length(); }
    void seek(std::int64_t position, SeekOrigin origin) override
    {
        std::int64_t base = 0;
        if (origin == SeekOrigin::Current)
            base = static_cast<std::int64_t>(position_);
        else if (origin == SeekOrigin::End)
            base = static_cast<std::int64_t>(source_->length());
        if (base + position < 0) throw IOException("cannot seek before the start of a file");
        position_ = static_cast<std::size_t>(base + position);
    }
    std::uint64_t position() override { return position_; }

private:
    SmartPtr<MemoryStream> source_;
    std::size_t position_ = 0;
};

}  // namespace

IFile::~IFile() = default;

MemoryFile::MemoryFile(const String& name, const String& fullPath)
    : name_(name), fullPath_(fullPath), bytes_(makeObject<MemoryStream>())
{
}

MemoryFile::~MemoryFile() = default;

SmartPtr<Stream> MemoryFile::getStream() { return makeObject<MemoryFileReader>(bytes_); }

// The returned bytes are dropped at once. takeBytes also sets the writer's position back to 0,
// while open readers keep theirs and read nothing until new bytes reach past it.
void MemoryFile::discardContents() { bytes_->takeBytes(); }

}  // namespace Core::IO
