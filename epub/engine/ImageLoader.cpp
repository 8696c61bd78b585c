/*
 * Turns image references into src strings, keeping one outcome for each resolved path. sourceFor
 * makes the path and looks it up; on a miss, resolve runs load, which checks the file, its place
 * and its bytes before handing them to the holder. A file in an unusable format gets a second try
 * through files of the same stem. Failures travel as text in an Outcome or as exceptions, and both
 * end as a cached entry, so a later request for the same path neither reads nor warns again.
 */
#include "engine/ImageLoader.h"

#include "engine/ImageSource.h"

#include "package/ImageCheck.h"

#include <core/ByteArray.h>
#include <core/Encoder.h>
#include <core/Exception.h>
#include <core/FileSystem.h>

#include <array>
#include <filesystem>

namespace EPUB::engine {
namespace {

// Also the signal between load() and resolve(), which compares the failure with this text: load()
// must return it unaltered, or no sibling is tried.
constexpr std::string_view kUnusableFormat = "its format is not PNG, JPEG, GIF or SVG";

std::filesystem::path toPath(const Core::String& text) { return std::filesystem::path(text.str()); }

}  // namespace

std::string unreadableFileReason(const Core::String& path)
{
    // A decoded "%00" would end the name early, where the system reads it: a.png%00.txt is
    // no a.png.
    if (path.str().find(u'\0') != std::u16string::npos || !Core::FileSystem::exists(path))
        return "the file does not exist";
    // Checked before reading: a FIFO or device would block or never end.
    if (!Core::FileSystem::isRegularFile(path)) return "it is not a regular file";
    return {};
}

std::string heldImageSource(const ImageHolder& holder, std::string bytes, ImageType type)
{
    if (holder) return holder(std::move(bytes), type);
    return "data:" + std::string(mediaTypeOf(type)) + ";base64," + Core::Encoder::encodeBase64Utf8(bytes);
}

ImageLoader::ImageLoader(Core::String basePath, bool confineToBase, Warning warning, ImageHolder holder,
                         DroppedContent* dropped)
    : basePath_(std::move(basePath)), confineToBase_(confineToBase), warning_(std::move(warning)),
      holder_(std::move(holder)), dropped_(dropped)
{
}

std::optional<std::string> ImageLoader::sourceFor(std::string_view uri)
{
    // Failures before a path is known are cached under the URI, behind a byte no path has.
    std::string key;
    // Stays empty when the try below throws; outcome.failure is then set, which keeps resolve()
    // from running on it.
    Core::String path;
    Outcome outcome;
    try {
        path = Core::FileSystem::combinePath(basePath_, filePathOf(uri));
        key = path.toUtf8();
    } catch (const Core::Exception& failure) {
        key = std::string(1, '\0') + std::string(uri);
        outcome.failure = failure.message();
    }
    auto found = outcomes_.find(key);
    if (found == outcomes_.end()) {
        if (outcome.failure.empty()) outcome = resolve(path);
        found = outcomes_.emplace(key, std::move(outcome)).first;
        // References that lead to the same path share one entry, so the warning names the URI that
        // came first.
        if (found->second.src.empty() && warning_)
            warning_("image '" + std::string(uri) + "' could not be embedded: " + found->second.failure);
    }
    if (found->second.src.empty()) return std::nullopt;
    return found->second.src;
}

ImageLoader::Outcome ImageLoader::resolve(const Core::String& path)
{
    try {
        Outcome outcome = load(path);
        // Only a wrong format sends the search to the siblings: fig.eps may be replaced by fig.png
        // beside it, but a missing or damaged fig.png is reported as it is.
        if (outcome.failure == kUnusableFormat) {
            Outcome sibling = loadSibling(path);
            if (!sibling.src.empty()) return sibling;
            outcome.failure += ", and no file of the same name in one of those formats lies beside it";
        }
        return outcome;
    } catch (const Core::Exception& failure) {
        // Made an outcome here so that sourceFor() can cache it; an exception passing through
        // would leave no entry, and the next reference would read the file again.
        return Outcome{std::string(), failure.message()};
    }
}

ImageLoader::Outcome ImageLoader::load(const Core::String& path)
{
    if (std::string reason = unreadableFileReason(path); !reason.empty())
        return Outcome{std::string(), std::move(reason)};
    // Throws for a path outside the base, and stands before the load so that no byte of such a
    // file is read. Siblings pass through here too.
    checkConfinement(path);
    Core::ByteArray bytes;
    bytes.loadFromUrl(path);
    CheckedImage image = checkImage(std::string(bytes.view()));
    if (image.type == ImageType::Unknown) return Outcome{std::string(), std::string(kUnusableFormat)};
    if (!image.fault.empty()) return Outcome{std::string(), std::move(image.fault)};
    if (dropped_)
        for (const std::string& what : image.dropped) dropped_->add(what);
    return Outcome{heldImageSource(holder_, std::move(image.bytes), image.type), std::string()};
}

ImageLoader::Outcome ImageLoader::loadSibling(const Core::String& path)
{
    static constexpr std::array<const char*, 5> extensions = {".png", ".jpg", ".jpeg", ".gif", ".svg"};
    std::filesystem::path original = toPath(path);
    for (const char* extension : extensions) {
        std::filesystem::path sibling = original;
        sibling.replace_extension(extension);
        // The file that sent us here, such as a .png whose bytes are something else, has been
        // tried already.
        if (sibling == original) continue;
        Core::String siblingPath(sibling.u16string());
        if (!Core::FileSystem::isRegularFile(siblingPath)) continue;
        try {
            Outcome outcome = load(siblingPath);
            if (!outcome.src.empty()) return outcome;
        } catch (const Core::Exception&) {
            // An unreadable sibling is no reason to give up on the others.
        }
    }
    // An empty src tells resolve() to keep the failure of the file that was asked for.
    return Outcome{};
}

void ImageLoader::checkConfinement(const Core::String& path)
{
    if (!confineToBase_) return;
    // Worked out at the first check and kept, since the base is the same for every image.
    if (!canonicalBase_) canonicalBase_ = Core::FileSystem::canonicalPath(basePath_).str();
    std::filesystem::path base(*canonicalBase_);
    std::filesystem::path image = toPath(Core::FileSystem::canonicalPath(path));
    std::filesystem::path relative = image.lexically_relative(base);
    // With base /book, /book/img/a.png gives img/a.png and passes, while /bookish/a.png gives
    // ../bookish/a.png and is refused, which a plain prefix comparison would let through. "." is
    // the base itself; an empty result means no relative path exists.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw Core::IOException("it lies outside the base folder " + Core::String(*canonicalBase_).toUtf8());
}

}  // namespace EPUB::engine
