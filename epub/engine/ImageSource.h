#pragma once

#include <core/String.h>

#include <string>
#include <string_view>

namespace EPUB::engine {

// What an external-graphic's src names, once the uri-specification is unwrapped.
struct ImageSource {
    enum class Kind { None, InlineData, Reference };
    Kind kind = Kind::None;
    std::string uri;  // without url(), quotes and surrounding white space
};

// Accepts url(a.png), url('a.png'), url("a.png") with white space inside the parentheses,
// and a bare URI; a ")" inside quotes belongs to the URI.
ImageSource parseImageSource(std::string_view src);

// An inline data: URI with "jpg" in its media type spelled "jpeg"; the data is never touched.
std::string normalizeInlineData(std::string_view dataUri);

// The Base64 payload of a data: URI that says nothing of its media type ("data:,..." or
// "data:;base64,..."); empty when the URI names a type or carries no Base64.
std::string_view unlabelledBase64(std::string_view dataUri);

// The file path a reference names: percent-escapes decoded, file: URLs accepted.
// Throws Core::IOException for any other URL scheme: nothing is fetched from a network.
Core::String filePathOf(std::string_view uri);

}  // namespace EPUB::engine
