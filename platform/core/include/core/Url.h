#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Core {

// Each escape of two hex digits ("%41") becomes its byte; any other '%' stays as it stands.
std::string percentDecoded(std::string_view text);

// The scheme of an absolute URI ("http" in "http://host/p"), or empty for a plain path. A
// single letter before the colon is a Windows drive, not a scheme.
std::string_view uriScheme(std::string_view text);

// Whether the URI's scheme is file: (in any case).
bool isFileUrl(std::string_view uri);

// The path a file: URL names, percent-escapes decoded and any query or fragment dropped:
// file:///p, file://localhost/p and file:/p name /p, file:p the relative p. Nothing when the
// URL names another host: only this machine's files are read.
std::optional<std::string> fileUrlPath(std::string_view url);

// A uri-specification without its wrapping: "url(x)", "url('x')", "url("x")", a quoted
// string or a bare URI, with the white space around it dropped. Inside url(), a quoted URI
// ends at its closing quote, an unquoted one at the last ')'.
std::string_view unwrapUrl(std::string_view value);

}  // namespace Core
