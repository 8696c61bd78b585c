#pragma once

#include <string>
#include <string_view>

namespace EPUB {

// The name of the user's stylesheet in "OEBPS/"; reserved, so no content file takes it.
inline constexpr std::string_view kUserStylesheetName = "user.css";

// Links the user's stylesheet from the XHTML: the link goes just before its </head>, after
// the document's own style, so that the user's rules come later in the cascade. False, and
// nothing changed, when the XHTML has no </head>.
bool linkUserStylesheet(std::string& xhtml);

}  // namespace EPUB
