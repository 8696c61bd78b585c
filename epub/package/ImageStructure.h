#pragma once

#include "package/ImageType.h"

#include <string>
#include <string_view>

namespace EPUB {

// What is broken in a PNG, JPEG or GIF file, for the warning ("the PNG data ends before its
// IEND chunk"); empty when its structure holds: the PNG chunks (lengths and CRCs) from IHDR
// to IEND, the JPEG markers from SOI to EOI, the GIF blocks to the trailer. Reading systems
// refuse what fails here, and epubcheck reports the file as corrupted. Pixels are not decoded.
// An SVG is checked by the SVG sanitiser; Unknown gives a fault.
std::string imageStructureFault(std::string_view bytes, ImageType type);

}  // namespace EPUB
