#include "engine/CoverImage.h"

#include "engine/ImageLoader.h"

#include "package/ImageType.h"

#include <core/ByteArray.h>
#include <core/Exception.h>

namespace EPUB::engine {

std::string readCoverImage(const Core::String& path)
{
    const std::string failure = "the cover image '" + path.toUtf8() + "' cannot be used: ";
    if (std::string reason = unreadableFileReason(path); !reason.empty()) throw Core::IOException(failure + reason);
    Core::ByteArray bytes;
    try {
        bytes.loadFromUrl(path);
    } catch (const Core::Exception& error) {
        throw Core::IOException(failure + error.message());
    }
    if (sniffImageType(bytes.view()) == ImageType::Unknown)
        throw Core::IOException(failure + "its format is not PNG, JPEG, GIF or SVG");
    return std::string(bytes.view());
}

}  // namespace EPUB::engine
