/*
 * Encodes strings as UTF-8, UTF-16 or ASCII and passes the bytes to a stream. A byte order mark,
 * if wanted, goes out with the first write, even an empty one, and bomPending_ remembers whether
 * it is still due. ASCII has none.
 */
#include <core/Exception.h>
#include <core/io/TextWriter.h>

#include <core/Utf8.h>

#include <cstdio>
#include <string>

namespace Core::IO {

TextWriter::TextWriter(SmartPtr<Stream> stream, Encoding encoding, bool omitByteOrderMark)
    : stream_(std::move(stream)), encoding_(encoding), bomPending_(!omitByteOrderMark && encoding != Encoding::ASCII)
{
    if (encoding != Encoding::UTF8 && encoding != Encoding::UTF16 && encoding != Encoding::ASCII)
        throw ArgumentException("unknown text encoding " + std::to_string(static_cast<int>(encoding)));
}

TextWriter::~TextWriter() = default;

void TextWriter::write(const String& text)
{
    std::string bytes;
    switch (encoding_) {
    case Encoding::UTF8:
        if (bomPending_) bytes = "\xEF\xBB\xBF";
        Utf8::encode(text.str(), bytes);
        break;
    case Encoding::UTF16:  // little-endian, as Windows writes it
        if (bomPending_) bytes = "\xFF\xFE";
        bytes.reserve(bytes.size() + text.length() * 2);
        for (char16_t c : text.str()) {
            // U+20AC becomes the bytes AC 20; a surrogate pair is written as two separate units.
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        break;
    case Encoding::ASCII:
        bytes.reserve(text.length());
        for (std::size_t i = 0; i < text.length(); ++i) {
            if (text[i] >= 128) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text[i]));
                // Thrown before the stream is touched, so none of this text is written.
                throw FormatException(std::string("the character ") + code + " at offset " + std::to_string(i) +
                                      " cannot be written as ASCII");
            }
            bytes += static_cast<char>(text[i]);
        }
        break;
    }
    stream_->write(bytes.data(), bytes.size());
    // Cleared after the stream has accepted the bytes: if it throws, the mark is still due.
    bomPending_ = false;
}

void TextWriter::writeUtf8(std::string_view text)
{
    if (encoding_ != Encoding::UTF8) {
        // write handles the mark and the other encodings; UTF-8 text skips the detour through
        // UTF-16 and goes out unchanged.
        write(String::fromUtf8(text));
        return;
    }
    if (bomPending_) {
        stream_->write("\xEF\xBB\xBF", 3);
        bomPending_ = false;
    }
    stream_->write(text.data(), text.size());
}

}  // namespace Core::IO
