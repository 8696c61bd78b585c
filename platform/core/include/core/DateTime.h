#pragma once

#include <core/Export.h>

#include <cstdint>

namespace Core {

// A moment in UTC, to the second.
class DateTime {
public:
    DateTime() = default;  // 1970-01-01T00:00:00Z
    static DateTime fromUnixSeconds(std::int64_t seconds);

    // The time of the conversion: SOURCE_DATE_EPOCH when that is set to a valid number
    // (for reproducible books), otherwise the clock.
    static DateTime now();
    static DateTime getCurrentGMTTime() { return now(); }

    std::int64_t getTotalSeconds() const { return seconds_; }  // since 1970-01-01T00:00:00Z
    std::uint16_t getYear() const;
    std::uint16_t getMonth() const;  // 1-12
    std::uint16_t getDay() const;    // 1-31
    std::uint16_t getHour() const;
    std::uint16_t getMinute() const;
    std::uint16_t getSecond() const;

private:
    std::int64_t seconds_ = 0;
};

}  // namespace Core
