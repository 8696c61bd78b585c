/*
 * Builds and recognises the data: URIs that stand for images. Building checks nothing, so a key
 * made with a type outside kTypes or an upper-case digest is not recognised when read back.
 */
#include <html/ImageKey.h>

namespace HTML {

namespace {

constexpr std::string_view kTypes[] = {"image/png", "image/jpeg", "image/gif", "image/svg+xml"};
constexpr std::string_view kParameter = ";digest=";

bool isHexDigest(std::string_view text)
{
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string imageKey(std::string_view mediaType, std::string_view hexDigest)
{
    std::string key = "data:";
    key += mediaType;
    key += kParameter;
    key += hexDigest;
    key += ',';
    return key;
}

std::string_view imageKeyDigest(std::string_view text)
{
    if (!text.starts_with("data:") || !text.ends_with(',')) return {};
    // Drops the 5 characters of "data:" and the final comma: "data:image/png;digest=ab," leaves
    // "image/png;digest=ab". The shortest text to get here is "data:,", so size() - 6 cannot wrap.
    text = text.substr(5, text.size() - 6);
    for (std::string_view type : kTypes) {
        if (!text.starts_with(type) || text.substr(type.size(), kParameter.size()) != kParameter) continue;
        std::string_view digest = text.substr(type.size() + kParameter.size());
        return isHexDigest(digest) ? digest : std::string_view();
    }
    return {};
}

}  // namespace HTML
