#include <html/HTMLEngine.h>

#include "XmlNameChars.h"

#include <cstdint>
#include <string>

namespace HTML {

namespace {

// Decodes one UTF-8 sequence; returns 0xFFFFFFFF on a malformed one.
std::uint32_t decode(std::string_view s, std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > s.size()) return 0xFFFFFFFF;
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i++]);
        if ((d & 0xC0) != 0x80) return 0xFFFFFFFF;
        cp = (cp << 6) | (d & 0x3F);
    }
    return cp;
}

bool isNCName(std::string_view s)
{
    if (s.empty()) return false;
    std::size_t i = 0;
    bool first = true;
    while (i < s.size()) {
        std::uint32_t c = decode(s, i);
        if (c == 0xFFFFFFFF) return false;
        if (first ? !isXml4NameStart(c) : !isXml4NameChar(c)) return false;
        first = false;
    }
    return true;
}

}  // namespace

std::string xhtmlId(std::string_view foId)
{
    if (isNCName(foId)) return std::string(foId);
    // "x", the id's ASCII name characters, "-" and the FNV-1a hash of all its bytes: an
    // NCName that is stable across chapters and cannot meet a plain id in practice.
    std::uint32_t hash = 2166136261u;
    for (char c : foId) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    std::string id = "x";
    for (char c : foId) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.')
            id += c;
    }
    static const char* hex = "0123456789abcdef";
    id += '-';
    for (int shift = 28; shift >= 0; shift -= 4) id += hex[(hash >> shift) & 0xF];
    return id;
}

}  // namespace HTML
