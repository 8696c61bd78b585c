#pragma once

#include <core/ByteArray.h>
#include <core/Export.h>
#include <core/String.h>

#include <string>
#include <string_view>

namespace Core {

class Encoder {
public:
    // RFC 4648 Base64 with padding, no line breaks.
    static String encodeBase64(const ByteArray& bytes);
    static std::string encodeBase64Utf8(std::string_view bytes);
    // Throws FormatException on anything but the Base64 alphabet, padding and white space.
    static ByteArray decodeBase64(std::string_view text);

    // Throws FormatException naming the byte offset of the first malformed sequence.
    static String convertUTF8ToString(const ByteArray& bytes);
    static String convertUTF8ToString(std::string_view bytes);
    static std::string convertStringToUTF8(const String& text);
};

}  // namespace Core
