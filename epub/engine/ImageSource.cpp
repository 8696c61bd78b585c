#include "engine/ImageSource.h"

#include <core/Exception.h>

namespace EPUB::engine {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

std::string_view trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

bool isQuote(char c) { return c == '\'' || c == '"'; }

std::string_view unquote(std::string_view text)
{
    if (text.size() >= 2 && isQuote(text.front()) && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

std::string_view insideUrl(std::string_view afterOpening)
{
    std::string_view inner = trim(afterOpening);
    if (!inner.empty() && isQuote(inner.front())) {
        std::size_t close = inner.find(inner.front(), 1);
        if (close != std::string_view::npos) return inner.substr(1, close - 1);
        inner.remove_prefix(1);
    }
    std::size_t close = inner.rfind(')');
    return trim(close == std::string_view::npos ? inner : inner.substr(0, close));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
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

// The scheme of an absolute URI; empty for a path. One letter is a Windows drive, not a scheme.
std::string_view schemeOf(std::string_view uri)
{
    std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon < 2) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        char c = lower(uri[i]);
        bool letter = c >= 'a' && c <= 'z';
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return {};
    }
    return uri.substr(0, colon);
}

// file:///p, file://localhost/p and file:/p name the local path /p (file:///C:/p is C:/p on Windows).
std::string_view pathOfFileUrl(std::string_view uri)
{
    std::string_view rest = uri.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !startsWithNoCase(host, "localhost"))
            throw Core::IOException("the file URL names another host");
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
#if defined(_WIN32)
    bool driveLetter =
        rest.size() >= 3 && rest[0] == '/' && lower(rest[1]) >= 'a' && lower(rest[1]) <= 'z' && rest[2] == ':';
    if (driveLetter) rest.remove_prefix(1);
#endif
    return rest;
}

}  // namespace

ImageSource parseImageSource(std::string_view src)
{
    std::string_view value = trim(src);
    if (startsWithNoCase(value, "url("))
        value = insideUrl(value.substr(4));
    else
        value = trim(unquote(value));
    ImageSource source;
    source.uri = std::string(value);
    if (value.empty())
        source.kind = ImageSource::Kind::None;
    else if (startsWithNoCase(value, "data:"))
        source.kind = ImageSource::Kind::InlineData;
    else
        source.kind = ImageSource::Kind::Reference;
    return source;
}

std::string normalizeInlineData(std::string_view dataUri)
{
    std::size_t comma = dataUri.find(',');
    std::string header(dataUri.substr(0, comma));
    for (std::size_t at = header.find("jpg"); at != std::string::npos; at = header.find("jpg", at + 4))
        header.replace(at, 3, "jpeg");
    if (comma == std::string_view::npos) return header;
    return header + std::string(dataUri.substr(comma));
}

std::string_view unlabelledBase64(std::string_view dataUri)
{
    std::size_t comma = dataUri.find(',');
    if (comma == std::string_view::npos) return {};
    std::string_view header = dataUri.substr(5, comma - 5);
    if (!header.empty() && header != ";base64") return {};
    return dataUri.substr(comma + 1);
}

Core::String filePathOf(std::string_view uri)
{
    std::string_view scheme = schemeOf(uri);
    std::string_view path = uri;
    if (!scheme.empty()) {
        if (!startsWithNoCase(scheme, "file") || scheme.size() != 4)
            throw Core::IOException("the URL scheme '" + std::string(scheme) + "' is not read; only local files are");
        path = pathOfFileUrl(uri);
    }
    if (path.empty()) throw Core::IOException("the URL names no file");
    return Core::String::fromUtf8(percentDecoded(path));
}

}  // namespace EPUB::engine
