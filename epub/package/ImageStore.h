#pragma once

#include "package/ImageType.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace EPUB {

// Moves the images that XHTML carries as data: URIs into files of their own, because
// several reading systems show no data: image. Each distinct image (by content) is kept
// once, under "images/" and a name derived from its SHA-1.
class ImageStore {
public:
    struct Image {
        std::string href;  // relative to the XHTML's folder: "images/0a1b2c3d4e5f6a7b.png"
        ImageType type;
    };
    struct NewImage {
        std::string href;
        ImageType type;
        std::string bytes;
    };

    // The XHTML with each data: URI of a src or href attribute pointing at its image file.
    // An img whose data is no PNG, JPEG, GIF or SVG becomes its alt text, an SVG image is
    // dropped, and elsewhere the attribute goes, so that no data: URI remains. Images seen
    // for the first time are appended to added. Empty when the XHTML holds no data: URI.
    std::optional<std::string> externalise(std::string_view xhtml, std::vector<NewImage>& added);
    // Whether externalise has anything to do in the XHTML; without a data: URI it neither
    // reads nor changes the store.
    static bool holdsDataUri(std::string_view xhtml);

    // Stores bytes of a known type (once by content) and gives their href; a new image is
    // appended to added. The bytes are kept as they are, except that an SVG root declaring a
    // version other than 1.1 is declared 1.1, the only version EPUB 2 allows.
    std::string add(std::string bytes, ImageType type, std::vector<NewImage>& added);

    // Holds the bytes of a known type (once by content) until an XHTML names them, and gives
    // the key that stands for them in the FO (see HTML::imageKey). externalise turns the key
    // into the image's href and the image into a new file the first time it meets it; a key
    // it does not hold is dropped like a data: URI that holds no image. The SVG version is
    // declared as add does.
    std::string hold(std::string bytes, ImageType type);

    // Every image stored so far, in the order first seen.
    const std::vector<Image>& images() const { return images_; }

private:
    struct Held {
        std::string bytes;  // moved into the new file when first stored
        ImageType type;
    };

    std::string store(const std::string& digest, std::string bytes, ImageType type, std::vector<NewImage>& added);

    std::unordered_map<std::string, Held> held_;             // hex SHA-1 -> image waiting for its XHTML
    std::unordered_map<std::string, std::size_t> byDigest_;  // hex SHA-1 -> images_ index
    std::unordered_set<std::string> hrefs_;
    std::vector<Image> images_;
};

}  // namespace EPUB
