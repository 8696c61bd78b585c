#include <core/DateTime.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Core {

namespace {

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

std::int64_t floorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = floorDivide(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const unsigned day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

CivilDate dateOf(std::int64_t seconds) { return civilFromDays(floorDivide(seconds, 86400)); }

std::int64_t secondOfDay(std::int64_t seconds) { return seconds - floorDivide(seconds, 86400) * 86400; }

}  // namespace

DateTime DateTime::fromUnixSeconds(std::int64_t seconds)
{
    DateTime t;
    t.seconds_ = seconds;
    return t;
}

DateTime DateTime::now()
{
    // Reproducible builds: https://reproducible-builds.org/specs/source-date-epoch/
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        const char* end = epoch + std::strlen(epoch);
        std::int64_t seconds = 0;
        const auto result = std::from_chars(epoch, end, seconds);
        if (end != epoch && *epoch != '-' && result.ec == std::errc() && result.ptr == end)
            return fromUnixSeconds(seconds);
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::uint16_t DateTime::getYear() const { return static_cast<std::uint16_t>(dateOf(seconds_).year); }
std::uint16_t DateTime::getMonth() const { return static_cast<std::uint16_t>(dateOf(seconds_).month); }
std::uint16_t DateTime::getDay() const { return static_cast<std::uint16_t>(dateOf(seconds_).day); }
std::uint16_t DateTime::getHour() const { return static_cast<std::uint16_t>(secondOfDay(seconds_) / 3600); }
std::uint16_t DateTime::getMinute() const { return static_cast<std::uint16_t>(secondOfDay(seconds_) / 60 % 60); }
std::uint16_t DateTime::getSecond() const { return static_cast<std::uint16_t>(secondOfDay(seconds_) % 60); }

}  // namespace Core
