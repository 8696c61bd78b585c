/*
 * Checks a date from left to right with one cursor, `at`, which the helpers share and move only
 * past what they accept. The text may end after the year, the month or the day, but once a time
 * begins a zone must close it. A failed read ends the check, except at an optional separator,
 * where the unmoved cursor lets the next form be tried.
 */
#include "engine/W3cDate.h"

#include <chrono>

namespace EPUB::engine {
namespace {

// Reads exactly `digits` decimal digits at text[at] into value and advances at.
bool readNumber(std::string_view text, std::size_t& at, std::size_t digits, int& value)
{
    if (text.size() < at + digits) return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool readSeparator(std::string_view text, std::size_t& at, char separator)
{
    if (at >= text.size() || text[at] != separator) return false;
    ++at;
    return true;
}

bool readTimeZone(std::string_view text, std::size_t& at)
{
    if (readSeparator(text, at, 'Z')) return at == text.size();
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    ++at;
    int hours = 0, minutes = 0;
    // The zone must end the text, so "+02:00x" is refused.
    return readNumber(text, at, 2, hours) && hours <= 23 && readSeparator(text, at, ':') &&
           readNumber(text, at, 2, minutes) && minutes <= 59 && at == text.size();
}

}  // namespace

bool isW3cDate(std::string_view text)
{
    std::size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (!readNumber(text, at, 4, year)) return false;
    if (at == text.size()) return true;
    if (!readSeparator(text, at, '-') || !readNumber(text, at, 2, month) || month < 1 || month > 12) return false;
    if (at == text.size()) return true;
    if (!readSeparator(text, at, '-') || !readNumber(text, at, 2, day)) return false;
    // ok() knows the month lengths and leap years: 2024-02-29 passes, while 2023-02-29 and a day
    // of 00 fail.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return false;
    if (at == text.size()) return true;

    int hour = 0, minute = 0, second = 0;
    if (!readSeparator(text, at, 'T') || !readNumber(text, at, 2, hour) || hour > 23 || !readSeparator(text, at, ':') ||
        !readNumber(text, at, 2, minute) || minute > 59)
        return false;
    // Seconds are optional: without this colon the zone must follow the minutes directly, as in
    // "09:30Z".
    if (readSeparator(text, at, ':')) {
        if (!readNumber(text, at, 2, second) || second > 59) return false;
        if (readSeparator(text, at, '.')) {
            // The fraction may have any number of digits but not none: "09:30:00.Z" is refused.
            const std::size_t fraction = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == fraction) return false;
        }
    }
    return readTimeZone(text, at);
}

}  // namespace EPUB::engine
