/*
 * Vets an entry name with plain byte checks first and UTF-8 decoding last, throwing at the first
 * rule broken, so a name that breaks several reports only one reason.
 */
#include "EntryName.h"

#include <core/Encoder.h>
#include <core/Exception.h>

#include <string>

namespace Zip {

namespace {

[[noreturn]] void refuse(std::string_view name, const char* reason)
{
    throw Core::IOException("refusing zip entry name '" + std::string(name) + "': " + reason);
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasParentSegment(std::string_view name)
{
    std::size_t start = 0;
    // The inclusive bound also visits the empty segment after a trailing slash. "a/.." splits into
    // "a" and ".." and is refused, while "a..b" is one segment and passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void checkEntryName(std::string_view name)
{
    if (name.empty()) refuse(name, "the name is empty");
    // Only the first 64 bytes go into the message, which keeps an oversized name from swelling it.
    if (name.size() > 0xFFFF) refuse(name.substr(0, 64), "the name is longer than 65,535 bytes");
    if (name.find('\0') != std::string_view::npos) refuse(name, "the name contains a NUL byte");
    if (name.find('\\') != std::string_view::npos) refuse(name, "the name contains a backslash");
    if (name.front() == '/') refuse(name, "the name is an absolute path");
    if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':')
        refuse(name, "the name starts with a drive letter");
    if (hasParentSegment(name)) refuse(name, "the name has a '..' segment");
    try {
        // The converted text is dropped; the call is made for the exception that malformed bytes
        // raise.
        Core::Encoder::convertUTF8ToString(name);
    } catch (const Core::FormatException& e) {
        refuse(name, e.what());
    }
}

bool hasNonAsciiBytes(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace Zip
