#include "render/Links.h"

#include <core/AsciiCase.h>
#include <core/Url.h>
#include <core/XmlSpace.h>
#include <html/ImageKey.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace HTML {

namespace {

// The cast matters here and below: the cctype functions are undefined for negative char values,
// which UTF-8 bytes can be.
bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// The URI with what an href may not carry literally percent-encoded.
std::string encodeUri(std::string_view uri)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(uri.size());
    for (char ch : uri) {
        auto c = static_cast<unsigned char>(ch);
        // '%' passes through, so an existing "%20" is not encoded twice. Bytes from 0x7F up are
        // encoded one by one: a UTF-8 "é" becomes "%C3%A9".
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string exactHref(std::string_view destination, const LinkTargets& targets)
{
    if (targets.locations) {
        if (const std::string* file = targets.locations->fileOf(destination)) {
            std::string href;
            if (*file != targets.fileName) href = encodeUri(*file);
            href += '#';
            href += xhtmlId(destination);
            return href;
        }
    }
    if (!targets.documentIds || !targets.documentIds->count(std::string(destination))) return {};
    std::string href = "#";
    href += xhtmlId(destination);
    return href;
}

std::string internalHref(std::string_view destination, const LinkTargets& targets)
{
    std::string href = exactHref(destination, targets);
    if (!href.empty() || !targets.foldedIds) return href;
    const std::string folded = Core::asciiLower(destination);
    // This document's ids first, as for an exact match.
    if (auto it = targets.foldedIds->find(folded); it != targets.foldedIds->end())
        return exactHref(it->second, targets);
    const std::string* id = targets.locations ? targets.locations->idFoldedAs(folded) : nullptr;
    return id ? exactHref(*id, targets) : std::string();
}

bool isBookFile(std::string_view path, const LinkTargets& targets)
{
    return path == targets.fileName || (targets.locations && targets.locations->holdsFile(path));
}

std::string externalHref(std::string_view uri, const LinkTargets& targets)
{
    uri = Core::unwrapUrl(uri);
    if (uri.empty()) return {};
    std::size_t i = 0;
    if (std::isalpha(static_cast<unsigned char>(uri[0]))) {
        while (i < uri.size() && isSchemeChar(uri[i])) ++i;
    }
    if (i > 0 && i < uri.size() && uri[i] == ':') {
        std::string scheme = Core::asciiLower(uri.substr(0, i));
        // Only registered schemes: scripts never run from a book, file: and data: would
        // point outside it, and "localhost:631" is no scheme at all (epubcheck HTM-025).
        static constexpr std::string_view kSchemes[] = {
            "http",   "https", "ftp",  "ftps", "mailto", "news", "nntp", "irc", "ircs", "tel", "urn",   "telnet",
            "gopher", "rtsp",  "xmpp", "sftp", "ssh",    "git",  "svn",  "sip", "sips", "geo", "magnet"};
        if (std::find(std::begin(kSchemes), std::end(kSchemes), scheme) == std::end(kSchemes)) return {};
        if (i + 1 == uri.size()) return {};
        // White space cannot be in a URI; in FO sources it is a line broken inside one.
        std::string joined;
        for (char c : uri)
            if (!Core::isXmlSpace(c)) joined += c;
        return encodeUri(joined);
    }
    // A relative reference: only to a file or an id of this book, never a dangling one.
    std::size_t hash = uri.find('#');
    std::string_view path = uri.substr(0, hash);
    std::string_view fragment = hash == std::string_view::npos ? std::string_view() : uri.substr(hash + 1);
    if (path.empty()) return fragment.empty() ? std::string() : internalHref(fragment, targets);
    if (!isBookFile(path, targets)) return {};
    if (fragment.empty()) return path == targets.fileName ? std::string() : encodeUri(path);
    return internalHref(fragment, targets);
}

}  // namespace

std::string linkHref(std::string_view internalDestination, std::string_view externalDestination,
                     const LinkTargets& targets)
{
    internalDestination = Core::trimXmlSpace(internalDestination);
    if (!internalDestination.empty()) return internalHref(internalDestination, targets);
    if (!externalDestination.empty()) return externalHref(externalDestination, targets);
    return {};
}

bool isEmbeddedImage(std::string_view src)
{
    if (!imageKeyDigest(src).empty()) return true;  // an image the caller holds
    for (std::string_view type : {"data:image/png;base64,", "data:image/jpeg;base64,", "data:image/gif;base64,",
                                  "data:image/svg+xml;base64,"}) {
        if (src.size() <= type.size() || src.substr(0, type.size()) != type) continue;
        // Only Base64 may follow: anything else is not an image the engine embedded.
        for (char c : src.substr(type.size()))
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=' && c != ' ')
                return false;
        return true;
    }
    return false;
}

}  // namespace HTML
