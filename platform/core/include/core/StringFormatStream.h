#pragma once

#include <core/Export.h>
#include <core/String.h>

#include <cstdint>
#include <vector>

namespace Core {

// Fills a pattern such as "id-{0}", "{0}:{1}" or "{0:X02}" with the values streamed in,
// the n-th value (from 0) replacing "{n}". Numbers are decimal; ":X02" gives two or more
// upper-case hexadecimal digits. A placeholder without a value is left as it stands.
class StringFormatStream {
public:
    explicit StringFormatStream(String pattern) : pattern_(std::move(pattern)) {}

    StringFormatStream& operator<<(const String& value);
    StringFormatStream& operator<<(const char* value) { return *this << String(value); }
    StringFormatStream& operator<<(int value);
    StringFormatStream& operator<<(std::int64_t value);
    StringFormatStream& operator<<(std::uint16_t value);

    String getString() const;

private:
    struct Argument {
        String text;
        bool numeric = false;
        std::int64_t number = 0;
    };
    String pattern_;
    std::vector<Argument> arguments_;
};

}  // namespace Core
