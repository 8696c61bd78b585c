/*
 * Takes apart URL text. unwrapUrl strips a url(...) wrapper or quotes, uriScheme and isFileUrl
 * tell what kind of reference it is, and fileUrlPath turns a file URL into a decoded path. The
 * functions returning a string_view point into the caller's text, which must outlive the result.
 */
#include <core/Url.h>
#include <core/XmlSpace.h>

namespace Core {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isQuote(char c) { return c == '\'' || c == '"'; }

}  // namespace

std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands. Decoded bytes are not
        // scanned again: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

std::string_view uriScheme(std::string_view text)
{
    std::size_t i = 0;
    if (text.empty() || !isLetter(text[0])) return {};
    while (i < text.size() && (isLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.'))
        ++i;
    // A scheme needs at least two characters, so the drive letter in "C:/x" is not taken for one.
    if (i < 2 || i >= text.size() || text[i] != ':') return {};
    return text.substr(0, i);
}

bool isFileUrl(std::string_view uri) { return equalsNoCase(uriScheme(uri), "file"); }

std::optional<std::string> fileUrlPath(std::string_view url)
{
    // Call this for text that isFileUrl accepts: the + 1 skips the colon and takes for granted
    // that a scheme stands before it.
    std::string_view rest = url.substr(uriScheme(url).size() + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));  // they name nothing on disk
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        const std::string_view host =
            rest.substr(2, slash == std::string_view::npos ? std::string_view::npos : slash - 2);
        if (!host.empty() && !equalsNoCase(host, "localhost")) return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    // Decoding comes after the cut at '?' and '#', so an escaped %23 stays in the path as '#'.
    std::string path = percentDecoded(rest);
#if defined(_WIN32)
    // file:///C:/x names the drive path C:/x.
    if (path.size() >= 3 && path[0] == '/' && isLetter(path[1]) && path[2] == ':') path.erase(0, 1);
#endif
    return path;
}

std::string_view unwrapUrl(std::string_view value)
{
    value = trimXmlSpace(value);
    if (value.size() >= 4 && equalsNoCase(value.substr(0, 4), "url(")) {
        std::string_view inner = trimXmlSpace(value.substr(4));
        if (!inner.empty() && isQuote(inner.front())) {
            const std::size_t close = inner.find(inner.front(), 1);
            if (close != std::string_view::npos) return inner.substr(1, close - 1);
            inner.remove_prefix(1);
        }
        // The last ')' ends an unquoted value, so "url(a(1).png)" gives "a(1).png".
        const std::size_t close = inner.rfind(')');
        return trimXmlSpace(close == std::string_view::npos ? inner : inner.substr(0, close));
    }
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = trimXmlSpace(value.substr(1, value.size() - 2));
    return value;
}

}  // namespace Core
