#pragma once

#include <core/String.h>

#include <string>
#include <string_view>

namespace EPUB {

// The name of the cover page. Content files are named ".html", so it cannot collide.
inline constexpr std::string_view kCoverPageName = "cover.xhtml";

// An XHTML 1.1 page that shows only the cover image, scaled to the screen.
std::string coverPage(std::string_view imageHref, const Core::String& title, const Core::String& language);

}  // namespace EPUB
