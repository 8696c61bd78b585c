#pragma once

#include <core/String.h>
#include <xml/Dom.h>

#include <functional>
#include <string>

namespace EPUB::engine {

struct ImageOptions {
    bool confineToBase = false;
    std::function<void(const std::string&)> warning;
};

// Rewrites the src of every external-graphic below and at the root into a data: URI with
// the image's media type, in place. An image that cannot be used leaves its src unchanged
// (the renderer then shows the alternative text) and is reported through the warning.
void embedImages(Xml::Element* root, const Core::String& basePath, const ImageOptions& options);

}  // namespace EPUB::engine
