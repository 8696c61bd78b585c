#include <core/Exception.h>
#include <core/FileSystem.h>

#include "Path.h"

#include <system_error>

namespace Core {

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The length of a URL scheme ("http" in "http://...") or 0. One letter is a drive, not a scheme.
std::size_t schemeLength(const std::u16string& s)
{
    if (s.empty() || !isAsciiLetter(s[0])) return 0;
    std::size_t i = 1;
    while (i < s.size() && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == u'+' || s[i] == u'-' || s[i] == u'.'))
        ++i;
    if (i < 2 || i >= s.size() || s[i] != u':') return 0;
    return i;
}

bool isAbsolute(const std::u16string& s)
{
    if (!s.empty() && s[0] == u'/') return true;
#if defined(_WIN32)
    if (!s.empty() && s[0] == u'\\') return true;
    if (s.size() >= 3 && isAsciiLetter(s[0]) && s[1] == u':' && (s[2] == u'\\' || s[2] == u'/')) return true;
#endif
    return false;
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Percent-escapes name UTF-8 bytes; an escape that is not one is kept as it stands.
String percentDecode(const std::u16string& s)
{
    const std::string utf8 = String(s).toUtf8();
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '%' && i + 2 < utf8.size()) {
            const int high = hexValue(static_cast<unsigned char>(utf8[i + 1]));
            const int low = hexValue(static_cast<unsigned char>(utf8[i + 2]));
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += utf8[i];
    }
    return String(std::string_view(bytes));
}

String join(const String& folder, const String& path)
{
    if (folder.empty()) return path;
    if (path.empty()) return folder;
    const char16_t last = folder.str().back();
    if (last == u'/' || last == u'\\') return folder + path;
    return folder + String("/") + path;
}

}  // namespace

String FileSystem::combinePath(const String& folder, const String& path)
{
    const std::u16string& p = path.str();
    const std::size_t scheme = schemeLength(p);
    if (scheme == 0) return isAbsolute(p) ? path : join(folder, path);

    std::u16string name = p.substr(0, scheme);
    for (char16_t& c : name)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (name != u"file")
        throw IOException("cannot read \"" + path.toUtf8() + "\": network and other URL schemes are not read");

    std::u16string rest = p.substr(scheme + 1);
    // Drop a query or fragment: they name nothing on disk.
    const std::size_t mark = rest.find_first_of(u"?#");
    if (mark != std::u16string::npos) rest.erase(mark);
    if (rest.size() >= 2 && rest[0] == u'/' && rest[1] == u'/') {
        // file://host/path: only the local host (empty or "localhost") is read.
        const std::size_t slash = rest.find(u'/', 2);
        const std::u16string host = rest.substr(2, slash == std::u16string::npos ? std::u16string::npos : slash - 2);
        if (!host.empty() && host != u"localhost")
            throw IOException("cannot read \"" + path.toUtf8() + "\": files on other hosts are not read");
        rest = slash == std::u16string::npos ? std::u16string(u"/") : rest.substr(slash);
    }
    String decoded = percentDecode(rest);
#if defined(_WIN32)
    // file:///C:/x names the drive path C:/x.
    const std::u16string& d = decoded.str();
    if (d.size() >= 3 && d[0] == u'/' && isAsciiLetter(d[1]) && d[2] == u':') decoded = decoded.substring(1);
#endif
    return isAbsolute(decoded.str()) ? decoded : join(folder, decoded);
}

bool FileSystem::isRegularFile(const String& path)
{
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
    const std::filesystem::path result = std::filesystem::canonical(Path::toPath(path), ec);
    if (ec) throw IOException("cannot resolve \"" + path.toUtf8() + "\": " + ec.message());
    return Path::fromPath(result);
}

String FileSystem::parentFolder(const String& path) { return Path::fromPath(Path::toPath(path).parent_path()); }

String FileSystem::fileName(const String& path) { return Path::fromPath(Path::toPath(path).filename()); }

}  // namespace Core
