#pragma once

#include "engine/StringKeys.h"

#include <core/String.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace EPUB::engine {

// Why the file at path cannot be read as an image: "the file does not exist", "it is not a
// regular file" (a FIFO or device would block or never end); empty when it can.
std::string unreadableFileReason(const Core::String& path);

// Reads the images of one conversion and turns each into a data: URI with its media type.
// Each distinct file is read once; each image that cannot be used is reported once.
class ImageLoader {
public:
    using Warning = std::function<void(const std::string&)>;

    ImageLoader(Core::String basePath, bool confineToBase, Warning warning);

    // The data: URI for the image the reference names, or nothing when it cannot be used.
    std::optional<std::string> dataUriFor(std::string_view uri);

private:
    struct Outcome {
        std::string dataUri;  // empty on failure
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
    std::optional<std::u16string> canonicalBase_;
    StringMap<Outcome> outcomes_;
};

}  // namespace EPUB::engine
