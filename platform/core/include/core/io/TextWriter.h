#pragma once

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/Encoding.h>
#include <core/io/Stream.h>

#include <string_view>

namespace Core::IO {

// Writes text to a stream in an encoding, straight through (no buffering).
// ASCII writes each code unit below 128 as one byte and refuses others.
class TextWriter : public Object {
public:
    // With omitByteOrderMark false, UTF-8 and UTF-16 output starts with a byte-order mark.
    TextWriter(SmartPtr<Stream> stream, Encoding encoding, bool omitByteOrderMark);
    ~TextWriter() override;

    void write(const String& text);
    void writeUtf8(std::string_view text);  // UTF-8 writers only: the bytes as they are

private:
    SmartPtr<Stream> stream_;
    Encoding encoding_;
    bool bomPending_;
};

}  // namespace Core::IO
