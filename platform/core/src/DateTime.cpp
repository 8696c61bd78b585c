/*
 * Turns a count of seconds since the Unix epoch into UTC calendar fields. A DateTime holds just
 * that count, and each getter derives its field afresh through dateOf or timeOf, with no time zone
 * applied. The current time can be pinned through an environment variable.
 */
#include <core/DateTime.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Core {

namespace {

using Seconds = std::chrono::sys_seconds;

std::chrono::year_month_day dateOf(std::int64_t seconds)
{
    // floor rounds towards the past, so -1 falls on 1969-12-31; plain truncation would put it on
    // 1970-01-01.
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Seconds(std::chrono::seconds(seconds))));
}

std::chrono::hh_mm_ss<std::chrono::seconds> timeOf(std::int64_t seconds)
{
    const Seconds moment{std::chrono::seconds(seconds)};
    // Subtracting the floored day keeps the remainder within 0 to 86399, also before 1970: -1
    // gives 23:59:59.
    return std::chrono::hh_mm_ss(moment - std::chrono::floor<std::chrono::days>(moment));
}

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
        // The whole value must be a non-negative number that fits 64 bits; "12x", "-5" or an empty
        // value falls through to the system clock.
        if (end != epoch && *epoch != '-' && result.ec == std::errc() && result.ptr == end)
            return fromUnixSeconds(seconds);
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::uint16_t DateTime::getYear() const { return static_cast<std::uint16_t>(int(dateOf(seconds_).year())); }
std::uint16_t DateTime::getMonth() const { return static_cast<std::uint16_t>(unsigned(dateOf(seconds_).month())); }
std::uint16_t DateTime::getDay() const { return static_cast<std::uint16_t>(unsigned(dateOf(seconds_).day())); }
std::uint16_t DateTime::getHour() const { return static_cast<std::uint16_t>(timeOf(seconds_).hours().count()); }
std::uint16_t DateTime::getMinute() const { return static_cast<std::uint16_t>(timeOf(seconds_).minutes().count()); }
std::uint16_t DateTime::getSecond() const { return static_cast<std::uint16_t>(timeOf(seconds_).seconds().count()); }

}  // namespace Core
