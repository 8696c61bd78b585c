/*
 * Converts between command-line or display text and native paths. Off Windows a path is raw bytes,
 * so displayName escapes what is not UTF-8.
 */
#include <core/NativePath.h>

#include <core/Utf8.h>

#include <cstdio>

namespace Core {

NativePath pathFromArgument(std::string_view argument)
{
#if defined(_WIN32)
    return NativePath(std::u8string(argument.begin(), argument.end()));
#else
    return NativePath(std::string(argument));
#endif
}

std::string displayName(const NativePath& path)
{
#if defined(_WIN32)
    const std::u8string wide = path.u8string();
    return std::string(wide.begin(), wide.end());
#else
    const std::string& bytes = path.native();
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // Zero means no valid sequence starts here; that one byte is escaped and the scan resumes
        // at the next.
        const std::size_t length = Utf8::sequenceLength(bytes, i);
        if (length > 0) {
            shown.append(bytes, i, length);
            i += length;
            continue;
        }
        // Room for a backslash, x, two digits and the final null: byte 0xE9 shows as \xE9.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(bytes[i]));
        shown += escaped;
        ++i;
    }
    return shown;
#endif
}

}  // namespace Core
