/*
 * Types an image by its bytes, then sends SVG to the sanitiser and the rest to the structure
 * check; bytes stays empty whenever fault is set.
 */
#include "package/ImageCheck.h"

#include "package/ImageStructure.h"

#include <html/SvgSanitizer.h>

namespace EPUB {

CheckedImage checkImage(std::string bytes)
{
    CheckedImage image;
    image.type = sniffImageType(bytes);
    if (image.type == ImageType::Svg) {
        HTML::SanitizedSvg svg = HTML::sanitizeSvg(bytes);
        if (!svg.wellFormed) {
            image.fault = "the SVG data is not a well-formed SVG document";
        } else {
            for (std::string& what : svg.dropped) image.dropped.push_back("SVG " + what);
            image.bytes = svg.rewritten ? std::move(*svg.rewritten) : std::move(bytes);
        }
        return image;
    }
    // Unknown data comes here too and gets its fault from this call.
    image.fault = imageStructureFault(bytes, image.type);
    if (image.fault.empty()) image.bytes = std::move(bytes);
    return image;
}

}  // namespace EPUB
