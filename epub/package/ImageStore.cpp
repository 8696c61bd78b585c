#include "package/ImageStore.h"

#include "package/DataUri.h"
#include "package/ImageCheck.h"
#include "package/StartTag.h"
#include "package/XmlProlog.h"

#include <core/Sha1.h>
#include <html/ImageKey.h>

#include <cstring>

namespace EPUB {

namespace {

constexpr std::string_view kDataScheme = "data:";
constexpr std::size_t kShortNameDigits = 16;

// The next "data:" from `from` on, or npos. Looks for the rare ':' and checks the four
// bytes before it, instead of stopping at every 'd', which book text is full of; every
// chapter is searched whole.
std::size_t findDataScheme(std::string_view xhtml, std::size_t from)
{
    constexpr std::size_t kBefore = kDataScheme.size() - 1;  // "data"
    for (std::size_t at = from + kBefore; at < xhtml.size();) {
        const void* colon = std::memchr(xhtml.data() + at, ':', xhtml.size() - at);
        if (!colon) return std::string_view::npos;
        at = static_cast<std::size_t>(static_cast<const char*>(colon) - xhtml.data());
        if (xhtml.compare(at - kBefore, kBefore, kDataScheme.substr(0, kBefore)) == 0) return at - kBefore;
        ++at;
    }
    return std::string_view::npos;
}

bool isImageElement(std::string_view localName) { return localName == "img" || localName == "image"; }

// The offset just after the end tag that closes an element opened by tag, for elements
// that hold nothing (img, SVG image) but were written with an end tag.
std::size_t endOfEmptyElement(std::string_view xhtml, const StartTag& tag)
{
    if (tag.selfClosing) return tag.end;
    std::size_t i = tag.end;
    while (i < xhtml.size() && (xhtml[i] == ' ' || xhtml[i] == '\t' || xhtml[i] == '\r' || xhtml[i] == '\n')) ++i;
    std::string_view rest = xhtml.substr(i);
    if (rest.size() >= tag.name.size() + 3 && rest.substr(0, 2) == "</" &&
        rest.substr(2, tag.name.size()) == tag.name) {
        std::size_t close = rest.find('>', 2 + tag.name.size());
        if (close != std::string_view::npos) return i + close + 1;
    }
    return tag.end;
}

// epubcheck validates SVG as SVG 1.1 and refuses any other version on the root; SVG 1.0
// drawings (Illustrator writes them) are valid SVG 1.1, so only the number changes.
void declareSvg11(std::string& svg)
{
    const std::optional<std::size_t> root = rootElementStart(svg);
    if (!root) return;
    const std::optional<StartTag> tag = readStartTag(svg, *root);
    if (!tag) return;
    const StartTag::Attribute* version = tag->find("version");
    if (version && std::string_view(svg).substr(version->valueStart, version->valueEnd - version->valueStart) != "1.1")
        svg.replace(version->valueStart, version->valueEnd - version->valueStart, "1.1");
}

}  // namespace

bool ImageStore::holdsDataUri(std::string_view xhtml) { return findDataScheme(xhtml, 0) != std::string_view::npos; }

std::optional<std::string> ImageStore::externalise(std::string_view xhtml, std::vector<NewImage>& added)
{
    std::size_t found = findDataScheme(xhtml, 0);
    if (found == std::string_view::npos) return std::nullopt;  // as holdsDataUri tells

    std::string out;
    out.reserve(xhtml.size());
    std::size_t copied = 0;  // xhtml[0, copied) is in out, rewritten
    for (; found != std::string_view::npos; found = findDataScheme(xhtml, found + kDataScheme.size())) {
        if (found < copied || found == 0 || (xhtml[found - 1] != '"' && xhtml[found - 1] != '\'')) continue;
        // '<' never occurs inside markup values, so the nearest one before is our tag's.
        const std::size_t tagStart = xhtml.rfind('<', found);
        if (tagStart == std::string_view::npos) continue;
        std::optional<StartTag> tag = readStartTag(xhtml, tagStart);
        if (!tag || tag->end <= found) continue;  // text content that merely looks like an attribute
        const StartTag::Attribute* attribute = nullptr;
        for (const StartTag::Attribute& candidate : tag->attributes)
            if (candidate.valueStart == found) attribute = &candidate;
        if (!attribute) continue;
        const std::string_view attributeName = localPart(attribute->name);
        if (attributeName != "src" && attributeName != "href") continue;

        std::string_view raw = xhtml.substr(attribute->valueStart, attribute->valueEnd - attribute->valueStart);
        std::optional<std::string> uri = unescapeXmlAttribute(raw);
        if (uri)
            if (auto held = held_.find(std::string(HTML::imageKeyDigest(*uri))); held != held_.end()) {
                out.append(xhtml.substr(copied, attribute->valueStart - copied));
                out.append(store(held->first, std::move(held->second.bytes), held->second.type, added));
                copied = attribute->valueEnd;
                continue;
            }
        std::optional<std::string> bytes;
        if (uri) bytes = decodeDataUri(*uri);
        // Through the same gate as the images the engine loads: a broken one is no image.
        CheckedImage image;
        if (bytes) image = checkImage(std::move(*bytes));
        const ImageType type = image.fault.empty() ? image.type : ImageType::Unknown;

        if (type != ImageType::Unknown) {
            out.append(xhtml.substr(copied, attribute->valueStart - copied));
            out.append(add(std::move(image.bytes), type, added));
            copied = attribute->valueEnd;
        } else if (isImageElement(tag->localName()) && tag->start >= copied) {
            out.append(xhtml.substr(copied, tag->start - copied));
            if (tag->localName() == "img")
                if (const StartTag::Attribute* alt = tag->find("alt"))
                    out.append(xhtml.substr(alt->valueStart, alt->valueEnd - alt->valueStart));
            copied = endOfEmptyElement(xhtml, *tag);
        } else {
            // Drop the attribute with the white space before it.
            std::size_t from = attribute->nameStart;
            while (from > copied && (xhtml[from - 1] == ' ' || xhtml[from - 1] == '\t' || xhtml[from - 1] == '\r' ||
                                     xhtml[from - 1] == '\n'))
                --from;
            out.append(xhtml.substr(copied, from - copied));
            copied = attribute->valueEnd + 1;
        }
    }
    out.append(xhtml.substr(copied));
    return out;
}

std::string ImageStore::add(std::string bytes, ImageType type, std::vector<NewImage>& added)
{
    if (type == ImageType::Svg) declareSvg11(bytes);
    const std::string digest = Core::Sha1::hex(Core::Sha1::digest(bytes));
    return store(digest, std::move(bytes), type, added);
}

std::string ImageStore::hold(std::string bytes, ImageType type)
{
    if (type == ImageType::Svg) declareSvg11(bytes);
    std::string digest = Core::Sha1::hex(Core::Sha1::digest(bytes));
    std::string key = HTML::imageKey(mediaTypeOf(type), digest);
    const bool stored = byDigest_.count(digest) != 0;
    held_.try_emplace(std::move(digest), Held{stored ? std::string() : std::move(bytes), type});
    return key;
}

std::string ImageStore::store(const std::string& digest, std::string bytes, ImageType type,
                              std::vector<NewImage>& added)
{
    if (auto known = byDigest_.find(digest); known != byDigest_.end()) return images_[known->second].href;

    std::string href = "images/" + digest.substr(0, kShortNameDigits) + std::string(extensionOf(type));
    if (hrefs_.count(href))  // two images share the short name: use the whole digest
        href = "images/" + digest + std::string(extensionOf(type));
    hrefs_.insert(href);
    byDigest_.emplace(digest, images_.size());
    images_.push_back({href, type});
    added.push_back({href, type, std::move(bytes)});
    return href;
}

}  // namespace EPUB
