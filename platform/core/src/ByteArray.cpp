/*
 * Fills a byte array from a stream or from a file named by a URL or path. Both loaders build a
 * local vector and move it into bytes_ as their last step, so an exception on the way leaves the
 * old content in place. The stream loader needs no length beforehand, while the URL loader
 * resolves the name through FileSystem::combinePath and accepts regular files only.
 */
#include <core/ByteArray.h>
#include <core/Exception.h>
#include <core/FileSystem.h>
#include <core/io/Stream.h>

#include "Path.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace Core {

ByteArray::ByteArray(std::size_t size, bool /*flag*/) : bytes_(size, 0) {}

ByteArray::ByteArray(const void* data, std::size_t size)
    : bytes_(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
{
}

void ByteArray::loadFromStream(const SmartPtr<IO::Stream>& stream)
{
    std::vector<std::uint8_t> bytes;
    // Streams that cannot tell their length (standard input) are read in chunks all the same.
    std::size_t chunk = 64 * 1024;
    try {
        const std::uint64_t length = stream->length();
        const std::uint64_t position = stream->position();
        // With 100 bytes left the first chunk is 101. A read of 100 does not end the loop: the
        // chunk grows to 65536 and the next read, returning 0, does.
        if (length > position) chunk = static_cast<std::size_t>(length - position) + 1;
    } catch (const IOException&) {
    }
    std::size_t used = 0;
    for (;;) {
        bytes.resize(used + chunk);
        const std::size_t got = stream->read(bytes.data() + used, chunk);
        used += got;
        if (got == 0) break;
        if (chunk < 64 * 1024) chunk = 64 * 1024;
    }
    bytes.resize(used);
    bytes_ = std::move(bytes);
}

void ByteArray::loadFromUrl(const String& url)
{
    const String resolved = FileSystem::combinePath(String(), url);
    const std::filesystem::path path = Path::toPath(resolved);
    std::string source(1, '"');
    source += url.toUtf8();
    source += '"';

    // Look before opening: a FIFO would block and a device would never end.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing file may be reported through ec or only through the status, so both are tested;
    // other errors, such as a denied permission, keep the system's own text.
    if (ec || !std::filesystem::exists(status)) {
        throw IOException(
            "cannot read " + source + ": " +
            (ec && ec != std::errc::no_such_file_or_directory ? ec.message() : std::string("no such file")));
    }
    if (std::filesystem::is_directory(status)) throw IOException("cannot read " + source + ": it is a folder");
    if (!std::filesystem::is_regular_file(status))
        throw IOException("cannot read " + source + ": it is not a regular file");

    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw IOException("cannot read " + source + ": " + ec.message());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("cannot read " + source + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end early sets eofbit and failbit but not badbit, so a short read passes this
    // test.
    if (in.bad()) throw IOException("cannot read " + source + ": read error");
    // The file may have shrunk since its size was taken; keep what was there.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    bytes_ = std::move(bytes);
}

}  // namespace Core
