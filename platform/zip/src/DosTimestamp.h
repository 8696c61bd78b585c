#pragma once

#include <core/DateTime.h>

#include <cstdint>

namespace Zip {

// An MS-DOS date and time as zip headers store them (local time, 2-second steps).
struct DosTimestamp {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

// Moments outside what DOS can express (1980-01-01 to 2107-12-31) are clamped to its ends.
DosTimestamp toDosTimestamp(const Core::DateTime& moment);

}  // namespace Zip
