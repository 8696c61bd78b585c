#pragma once

#include "engine/DroppedContent.h"
#include "engine/ImageLoader.h"

#include <core/String.h>
#include <xml/Dom.h>

#include <functional>
#include <string>

namespace EPUB::engine {

struct ImageOptions {
    bool confineToBase = false;
    std::function<void(const std::string&)> warning;
    DroppedContent* dropped = nullptr;  // told what SVG images lose to the allow-list
    ImageHolder holder;                 // gives the src for each image; a data: URI without one
};

// Rewrites the src of every external-graphic below and at the root, in place, into what the
// holder gives for the image (the package's short key), each distinct image held once. An image that cannot be used
// leaves its src unchanged (the renderer then shows the alternative text) and is reported through the warning.
// `threads` may look for them in parts of a large tree at once.
void embedImages(Xml::Element* root, const Core::String& basePath, const ImageOptions& options, unsigned threads = 1);

}  // namespace EPUB::engine
