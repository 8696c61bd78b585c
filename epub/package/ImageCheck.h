#pragma once

#include "package/ImageType.h"

#include <string>
#include <vector>

namespace EPUB {

// An image as it may enter a book, or why it may not.
struct CheckedImage {
    ImageType type = ImageType::Unknown;
    std::string bytes;                 // what may be stored: an SVG without what it may not hold
    std::string fault;                 // why the image cannot be used; empty when it can
    std::vector<std::string> dropped;  // what was left out of an SVG ("SVG <script>"), each kind once
};

// The one gate every image passes before it is stored: its type from its bytes, its
// structure (a PNG, JPEG or GIF that a reader would refuse is not used), and an SVG through
// the allow-list that inline SVG passes too.
CheckedImage checkImage(std::string bytes);

}  // namespace EPUB
