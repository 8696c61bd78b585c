#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace EPUB {

// An attribute value as it stands in the markup, with its entity and character references
// replaced. Empty when a reference is malformed.
std::optional<std::string> unescapeXmlAttribute(std::string_view raw);

// The bytes a data: URI (RFC 2397) carries, Base64 or percent-encoded. Empty when the URI
// is malformed. The media type it declares is ignored: callers sniff the bytes.
std::optional<std::string> decodeDataUri(std::string_view uri);

}  // namespace EPUB
