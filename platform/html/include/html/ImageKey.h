#pragma once

#include <string>
#include <string_view>

namespace HTML {

// A short key that stands in an FO document for an image its caller holds, so that an image
// named many times is not carried whole (as a data: URI) by every reference. It is a data:
// URI with the media type, a digest parameter and no data ("data:image/png;digest=HEX,"): the
// renderer writes it as the img's src like an embedded image, and the caller resolves it.
std::string imageKey(std::string_view mediaType, std::string_view hexDigest);

// The digest a key names; empty when text is no key.
std::string_view imageKeyDigest(std::string_view text);

}  // namespace HTML
