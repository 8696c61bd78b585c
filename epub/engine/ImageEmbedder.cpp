#include "engine/ImageEmbedder.h"

#include "engine/FoTree.h"
#include "engine/ImageLoader.h"
#include "engine/ImageSource.h"

#include "package/ImageType.h"

#include <core/Encoder.h>
#include <core/Exception.h>

namespace EPUB::engine {
namespace {

// "data:," + Base64 claims to be plain text; say what the bytes are when they are an image.
std::string labelledInlineData(const std::string& dataUri)
{
    std::string_view payload = unlabelledBase64(dataUri);
    if (payload.empty()) return normalizeInlineData(dataUri);
    try {
        std::string_view type = mediaTypeOf(EPUB::sniffImageType(Core::Encoder::decodeBase64(payload).view()));
        if (!type.empty()) return "data:" + std::string(type) + ";base64," + std::string(payload);
    } catch (const Core::FormatException&) {
        // Not Base64 after all: the URI stays as written.
    }
    return dataUri;
}

void embedImage(Xml::Element* graphic, ImageLoader& loader)
{
    std::string_view src = graphic->attributeUtf8("src");
    if (src.empty()) return;
    ImageSource source = parseImageSource(src);
    std::string rewritten;
    if (source.kind == ImageSource::Kind::InlineData) {
        rewritten = labelledInlineData(source.uri);
    } else if (source.kind == ImageSource::Kind::Reference) {
        std::optional<std::string> dataUri = loader.dataUriFor(source.uri);
        if (!dataUri) return;
        rewritten = std::move(*dataUri);
    } else {
        return;
    }
    if (rewritten != src) graphic->set_attribute("src", Core::String(std::string_view(rewritten)));
}

}  // namespace

void embedImages(Xml::Element* root, const Core::String& basePath, const ImageOptions& options)
{
    ImageLoader loader(basePath, options.confineToBase, options.warning);
    if (isElementNamed(root, "external-graphic")) {
        embedImage(root, loader);
        return;
    }
    ElementWalk walk(root->view());
    while (Xml::ElementView element = walk.next()) {
        if (element.localNameUtf8() != "external-graphic") continue;
        walk.skipChildren();
        embedImage(element.element(), loader);
    }
}

}  // namespace EPUB::engine
