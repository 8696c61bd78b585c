#include "engine/ImageEmbedder.h"

#include "engine/FoTree.h"
#include "engine/ImageLoader.h"
#include "engine/ImageSource.h"

#include "package/DataUri.h"
#include "package/ImageCheck.h"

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

// An inline image as it may enter the book: a broken one goes (with a warning), an SVG one
// passes the allow-list. Not an image at all: left as written, for the renderer to refuse.
std::string checkedInlineData(const std::string& dataUri, const ImageOptions& options)
{
    std::optional<std::string> bytes = decodeDataUri(dataUri);
    if (!bytes) return labelledInlineData(dataUri);
    CheckedImage image = checkImage(*bytes);
    if (image.type == ImageType::Unknown) return labelledInlineData(dataUri);
    if (!image.fault.empty()) {
        if (options.warning)
            options.warning("inline image '" + dataUri.substr(0, 40) + "...' could not be embedded: " + image.fault);
        return {};
    }
    if (options.dropped)
        for (const std::string& what : image.dropped) options.dropped->add(what);
    if (!options.holder && image.bytes == *bytes) return labelledInlineData(dataUri);
    return heldImageSource(options.holder, std::move(image.bytes), image.type);
}

void embedImage(Xml::Element* graphic, ImageLoader& loader, const ImageOptions& options)
{
    std::string_view src = graphic->attributeUtf8("src");
    if (src.empty()) return;
    ImageSource source = parseImageSource(src);
    std::string rewritten;
    if (source.kind == ImageSource::Kind::InlineData) {
        rewritten = checkedInlineData(source.uri, options);
    } else if (source.kind == ImageSource::Kind::Reference) {
        std::optional<std::string> held = loader.sourceFor(source.uri);
        if (!held) return;
        rewritten = std::move(*held);
    } else {
        return;
    }
    if (rewritten != src) graphic->set_attribute("src", Core::String(std::string_view(rewritten)));
}

}  // namespace

void embedImages(Xml::Element* root, const Core::String& basePath, const ImageOptions& options, unsigned threads)
{
    ImageLoader loader(basePath, options.confineToBase, options.warning, options.holder, options.dropped);
    if (isElementNamed(root, "external-graphic")) {
        embedImage(root, loader, options);
        return;
    }
    // Found first, on the threads for a large tree; embedded in document order.
    for (Xml::ElementView graphic : root->view().descendantsNamed("external-graphic", threads))
        embedImage(graphic.element(), loader, options);
}

}  // namespace EPUB::engine
