/*
 * Loads and checks the cover before anything is made of it, turning each failure it detects into
 * an IOException that starts with the same words and the path.
 */
#include "engine/CoverImage.h"

#include "engine/ImageLoader.h"

#include "package/ImageCheck.h"

#include <core/ByteArray.h>
#include <core/Exception.h>

namespace EPUB::engine {

std::string readCoverImage(const Core::String& path, DroppedContent& dropped)
{
    const std::string failure = "the cover image '" + path.toUtf8() + "' cannot be used: ";
    if (std::string reason = unreadableFileReason(path); !reason.empty()) throw Core::IOException(failure + reason);
    Core::ByteArray bytes;
    try {
        bytes.loadFromUrl(path);
    } catch (const Core::Exception& error) {
        // Rethrown as an IOException so that a failed load also names the cover, which the
        // loader's own message need not do.
        throw Core::IOException(failure + error.message());
    }
    CheckedImage image = checkImage(std::string(bytes.view()));
    if (image.type == ImageType::Unknown) throw Core::IOException(failure + "its format is not PNG, JPEG, GIF or SVG");
    if (!image.fault.empty()) throw Core::IOException(failure + image.fault);
    for (const std::string& what : image.dropped) dropped.add(what);
    // A member of a local is not moved on return by itself; without the move the whole image would
    // be copied.
    return std::move(image.bytes);
}

}  // namespace EPUB::engine
