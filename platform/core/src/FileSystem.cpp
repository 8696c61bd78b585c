/*
 * Resolves names to local paths and answers questions about files, converting between String and
 * std::filesystem paths through Path. combinePath takes plain paths and file URLs and refuses
 * other schemes before any file is touched. The two yes-or-no queries never report system errors,
 * whereas canonicalPath throws.
 */
#include <core/Exception.h>
#include <core/FileSystem.h>
#include <core/Url.h>

#include "Path.h"

#include <system_error>

namespace Core {

namespace {

bool isAbsolute(const std::u16string& s)
{
    if (!s.empty() && s[0] == u'/') return true;
#if defined(_WIN32)
    auto isAsciiLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!s.empty() && s[0] == u'\\') return true;
    // The slash after the colon is required: "C:\a" is absolute, but "C:a" is relative to the
    // drive's current folder.
    if (s.size() >= 3 && isAsciiLetter(s[0]) && s[1] == u':' && (s[2] == u'\\' || s[2] == u'/')) return true;
#endif
    return false;
}

String join(const String& folder, const String& path)
{
    // An empty side adds no separator; otherwise an empty folder would turn "a.fo" into "/a.fo".
    if (folder.empty()) return path;
    if (path.empty()) return folder;
    const char16_t last = folder.str().back();
    if (last == u'/' || last == u'\\') return folder + path;
    return folder + String("/") + path;
}

}  // namespace

String FileSystem::combinePath(const String& folder, const String& path)
{
    const std::string text = path.toUtf8();
    if (uriScheme(text).empty()) return isAbsolute(path.str()) ? path : join(folder, path);
    if (!isFileUrl(text)) throw IOException("cannot read \"" + text + "\": network and other URL schemes are not read");
    const std::optional<std::string> local = fileUrlPath(text);
    if (!local) throw IOException("cannot read \"" + text + "\": files on other hosts are not read");
    const String decoded{std::string_view(*local)};
    // The URL's path is tested after decoding; a relative one is joined to the folder like a plain
    // path.
    return isAbsolute(decoded.str()) ? decoded : join(folder, decoded);
}

bool FileSystem::isRegularFile(const String& path)
{
    // With ec the call does not throw for a file system error; the answer is then false.
    std::error_code ec;
    return std::filesystem::is_regular_file(Path::toPath(path), ec);
}

bool FileSystem::exists(const String& path)
{
    std::error_code ec;
    return std::filesystem::exists(Path::toPath(path), ec);
}

String FileSystem::canonicalPath(const String& path)
{
    std::error_code ec;
    // canonical follows symbolic links and needs the path to exist, so a missing file ends in the
    // exception below.
    const std::filesystem::path result = std::filesystem::canonical(Path::toPath(path), ec);
    if (ec) throw IOException("cannot resolve \"" + path.toUtf8() + "\": " + ec.message());
    return Path::fromPath(result);
}

String FileSystem::parentFolder(const String& path) { return Path::fromPath(Path::toPath(path).parent_path()); }

String FileSystem::fileName(const String& path) { return Path::fromPath(Path::toPath(path).filename()); }

}  // namespace Core
