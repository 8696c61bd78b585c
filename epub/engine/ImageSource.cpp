/*
 * Reads what a src attribute says without opening any file. parseImageSource unwraps the value and
 * sorts it into nothing, inline data or a reference; the other functions then serve one kind each,
 * two for data: URIs and filePathOf for references.
 */
#include "engine/ImageSource.h"

#include <core/Exception.h>
#include <core/Url.h>

namespace EPUB::engine {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

ImageSource parseImageSource(std::string_view src)
{
    std::string_view value = Core::unwrapUrl(src);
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
    // Resumes behind the "jpeg" just written: in "data:image/jpg" the match at 11 grows to four
    // characters and the search goes on at 15.
    for (std::size_t at = header.find("jpg"); at != std::string::npos; at = header.find("jpg", at + 4))
        header.replace(at, 3, "jpeg");
    if (comma == std::string_view::npos) return header;
    return header + std::string(dataUri.substr(comma));
}

std::string_view unlabelledBase64(std::string_view dataUri)
{
    std::size_t comma = dataUri.find(',');
    if (comma == std::string_view::npos) return {};
    // Skips the five characters of "data:", which the caller must have made sure of.
    // "data:;base64,AAAA" has its comma at 12, which leaves the seven characters ";base64".
    std::string_view header = dataUri.substr(5, comma - 5);
    if (!header.empty() && header != ";base64") return {};
    return dataUri.substr(comma + 1);
}

Core::String filePathOf(std::string_view uri)
{
    std::string_view scheme = Core::uriScheme(uri);
    std::string path;
    if (scheme.empty()) {
        // No scheme means a plain path, relative or absolute; the caller joins it to its base
        // folder.
        path = Core::percentDecoded(uri);
    } else if (Core::isFileUrl(uri)) {
        std::optional<std::string> local = Core::fileUrlPath(uri);
        if (!local) throw Core::IOException("the file URL names another host");
        path = std::move(*local);
    } else {
        throw Core::IOException("the URL scheme '" + std::string(scheme) + "' is not read; only local files are");
    }
    if (path.empty()) throw Core::IOException("the URL names no file");
    return Core::String::fromUtf8(path);
}

}  // namespace EPUB::engine
