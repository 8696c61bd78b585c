#pragma once

#include <core/String.h>
#include <html/HTMLEngine.h>

#include <string>
#include <string_view>

namespace EPUB {

// The name of the cover page, which no content file is given.
inline constexpr std::string_view kCoverPageName = "cover.xhtml";

// A page that shows only the cover image, scaled to the screen.
std::string coverPage(HTML::DocumentForm form, std::string_view imageHref, const Core::String& title,
                      const Core::String& language);

}  // namespace EPUB
