#pragma once

#include "engine/DroppedContent.h"
#include "engine/StringKeys.h"

#include "package/ImageType.h"

#include <core/String.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace EPUB::engine {

// Why the file at path cannot be read as an image: "the file does not exist", "it is not a
// regular file" (a FIFO or device would block or never end); empty when it can.
std::string unreadableFileReason(const Core::String& path);

// Takes a checked image's bytes and gives the src that stands for them in the FO: the
// package's short key (EPUBDocument::holdImage), so that the tree carries no image.
using ImageHolder = std::function<std::string(std::string bytes, ImageType type)>;

// The src for a checked image: what holder gives, or a data: URI with its media type
// when there is no holder.
std::string heldImageSource(const ImageHolder& holder, std::string bytes, ImageType type);

// Reads the images of one conversion and turns each into the src the holder gives.
// Each distinct file is read once; each image that cannot be used is reported once.
class ImageLoader {
public:
    using Warning = std::function<void(const std::string&)>;

    // dropped, when given, is told what SVG images lose to the allow-list.
    ImageLoader(Core::String basePath, bool confineToBase, Warning warning, ImageHolder holder = {},
                DroppedContent* dropped = nullptr);

    // The src for the image the reference names, or nothing when it cannot be used.
    std::optional<std::string> sourceFor(std::string_view uri);

private:
    struct Outcome {
        std::string src;  // empty on failure
        std::string failure;
    };

    Outcome resolve(const Core::String& path);
    Outcome load(const Core::String& path);
    // A usable sibling (same stem, extension png, jpg, jpeg, gif, svg) of an unusable image.
    Outcome loadSibling(const Core::String& path);
    void checkConfinement(const Core::String& path);

    Core::String basePath_;
    bool confineToBase_;
    Warning warning_;
    ImageHolder holder_;
    DroppedContent* dropped_;
    std::optional<std::u16string> canonicalBase_;
    StringMap<Outcome> outcomes_;
};

}  // namespace EPUB::engine
