/*
 * Reads and writes a file through C stdio, with the path "-" standing for standard input or
 * output. The constructor opens the file or throws, and a null file_ afterwards means the stream
 * was closed. owned_ tells whether closing ends the file or merely flushes a standard stream.
 * transferred_ counts the bytes moved and serves as the position where the system cannot tell one.
 * Failures are reported as IOException with the path and the text for errno.
 */
#include <core/Exception.h>
#include <core/io/FileStream.h>

#include "../Path.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace Core::IO {

namespace {

std::string reason() { return std::strerror(errno); }

constexpr std::size_t kWriteBufferBytes = std::size_t{256} << 10;

std::FILE* openFile(const NativePath& path, FileMode mode)
{
#if defined(_WIN32)
    const wchar_t* how = mode == FileMode::Read              ? L"rb"
                         : mode == FileMode::CreateExclusive ? L"wbx"
                         : mode == FileMode::WriteExisting   ? L"r+b"
                                                             : L"wb";
    return _wfopen(path.c_str(), how);
#else
    // Not inherited by a program the host starts (epubcheck on a book being written).
    int flags = O_CLOEXEC;
    // The flags alone decide on creating and truncating: CreateExclusive fails if the file exists,
    // WriteExisting neither creates nor empties it.
    switch (mode) {
    case FileMode::Read:
        flags |= O_RDONLY;
        break;
    case FileMode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FileMode::CreateExclusive:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    case FileMode::WriteExisting:
        flags |= O_WRONLY | O_NOCTTY;
        break;
    }
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) return nullptr;
    // fdopen does not truncate, so "wb" leaves the contents of a WriteExisting file in place.
    std::FILE* file = ::fdopen(descriptor, mode == FileMode::Read ? "rb" : "wb");
    if (!file) {
        // close may overwrite errno, which the constructor still needs for its message.
        const int saved = errno;
        ::close(descriptor);
        errno = saved;
    }
    return file;
#endif
}

int seekFile(std::FILE* file, std::int64_t offset, int origin)
{
#if defined(_WIN32)
    return _fseeki64(file, offset, origin);
#else
    return std::fseek(file, static_cast<long>(offset), origin);
#endif
}

std::int64_t tellFile(std::FILE* file)
{
#if defined(_WIN32)
    return _ftelli64(file);
#else
    return std::ftell(file);
#endif
}

}  // namespace

FileStream::FileStream(const String& path, FileMode mode) : FileStream(Path::toPath(path), mode) {}

FileStream::FileStream(const NativePath& path, FileMode mode) : path_(displayName(path))
{
    if (path == NativePath("-")) {
        file_ = mode == FileMode::Read ? stdin : stdout;
        // The whole process shares these streams, so neither close nor the destructor may fclose
        // them.
        owned_ = false;
#if defined(_WIN32)
        // Text mode would translate line ends and corrupt binary data.
        _setmode(_fileno(file_), _O_BINARY);
#endif
        return;
    }
    errno = 0;
    file_ = openFile(path, mode);
    if (!file_)
        throw IOException("cannot open \"" + path_.toUtf8() + "\" for " +
                          (mode == FileMode::Read ? "reading" : "writing") + ": " + reason());
    if (mode != FileMode::Read) {
        writeBuffer_ = std::make_unique<char[]>(kWriteBufferBytes);
        // setvbuf has to come before the first transfer, and the buffer must live until fclose has
        // flushed it; the destructor closes the file before the members are destroyed.
        std::setvbuf(file_, writeBuffer_.get(), _IOFBF, kWriteBufferBytes);
    }
}

FileStream::~FileStream()
{
    // A failed flush is not reported from here; call close first to learn of it.
    if (!file_) return;
    if (owned_)
        std::fclose(file_);
    else
        std::fflush(file_);
}

std::size_t FileStream::read(void* destination, std::size_t count)
{
    if (!file_) throw IOException("cannot read \"" + path_.toUtf8() + "\": the file is closed");
    if (count == 0) return 0;
    const std::size_t n = std::fread(destination, 1, count, file_);
    // A short count alone means the end of the file; ferror tells a real failure apart.
    if (n < count && std::ferror(file_)) throw IOException("cannot read \"" + path_.toUtf8() + "\": " + reason());
    transferred_ += n;
    return n;
}

void FileStream::write(const void* source, std::size_t count)
{
    if (!file_) throw IOException("cannot write \"" + path_.toUtf8() + "\": the file is closed");
    if (count == 0) return;
    if (std::fwrite(source, 1, count, file_) != count)
        throw IOException("cannot write \"" + path_.toUtf8() + "\": " + reason());
    transferred_ += count;
}

std::uint64_t FileStream::length()
{
    // position throws for a closed file, so no check is needed here. The old place is remembered
    // because measuring moves to the end.
    const std::int64_t here = static_cast<std::int64_t>(position());
    if (seekFile(file_, 0, SEEK_END) != 0)
        throw IOException("cannot tell the length of \"" + path_.toUtf8() + "\": " + reason());
    const std::int64_t end = tellFile(file_);
    seekFile(file_, here, SEEK_SET);
    if (end < 0) throw IOException("cannot tell the length of \"" + path_.toUtf8() + "\": " + reason());
    return static_cast<std::uint64_t>(end);
}

void FileStream::seek(std::int64_t position, SeekOrigin origin)
{
    if (!file_) throw IOException("cannot seek in \"" + path_.toUtf8() + "\": the file is closed");
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    if (seekFile(file_, position, whence) != 0)
        throw IOException("cannot seek in \"" + path_.toUtf8() + "\": " + reason());
    const std::int64_t at = tellFile(file_);
    if (at >= 0) transferred_ = static_cast<std::uint64_t>(at);
}

std::uint64_t FileStream::position()
{
    if (!file_) throw IOException("cannot tell the position in \"" + path_.toUtf8() + "\": the file is closed");
    const std::int64_t at = tellFile(file_);
    if (at >= 0) return static_cast<std::uint64_t>(at);
    if (!owned_) return transferred_;  // standard input or output on a pipe
    throw IOException("cannot tell the position in \"" + path_.toUtf8() + "\": " + reason());
}

void FileStream::flush()
{
    if (file_ && std::fflush(file_) != 0) throw IOException("cannot write \"" + path_.toUtf8() + "\": " + reason());
}

void FileStream::close()
{
    if (!file_) return;
    std::FILE* file = file_;
    // Cleared before the close, so that a failure thrown below does not make the destructor close
    // the same FILE again. A second close returns at once.
    file_ = nullptr;
    // A full disk shows only here, when the buffered bytes go out.
    const bool failed = owned_ ? std::fclose(file) != 0 : std::fflush(file) != 0;
    if (failed) throw IOException("cannot write \"" + path_.toUtf8() + "\": " + reason());
}

}  // namespace Core::IO
