#pragma once

#include "package/NavigationMap.h"
#include "package/OpfWriter.h"

#include <core/String.h>

#include <string>
#include <string_view>
#include <vector>

namespace EPUB {

// The name of the EPUB 3 navigation document, which no content file is given.
inline constexpr std::string_view kNavDocumentName = "nav.xhtml";

// One entry of the landmarks nav: an epub:type ("cover", "toc", "bodymatter"), its label
// and where it points.
struct Landmark {
    std::string type, label, href;
};

// The landmarks of a book: its guide's references in EPUB 3 terms (the guide's "text" is
// "bodymatter"), in the guide's order.
std::vector<Landmark> landmarksOf(const std::vector<GuideReference>& guide);

// The EPUB 3 navigation document: a toc nav with the same tree, labels and targets as the
// NCX of `toc`, and the landmarks in a hidden nav, since they are not for reading.
std::string navDocument(const NavigationMap& toc, const std::vector<Landmark>& landmarks, const Core::String& title,
                        const Core::String& language);

}  // namespace EPUB
