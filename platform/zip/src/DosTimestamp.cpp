/*
 * Packs a moment into the two 16-bit words of a zip header, clamping the seconds first so that the
 * year, counted from 1980, stays within its seven bits.
 */
#include "DosTimestamp.h"

namespace Zip {

namespace {

constexpr std::int64_t firstDosSecond = 315532800;  // 1980-01-01T00:00:00Z
constexpr std::int64_t lastDosSecond = 4354819198;  // 2107-12-31T23:59:58Z

}  // namespace

DosTimestamp toDosTimestamp(const Core::DateTime& moment)
{
    std::int64_t seconds = moment.getTotalSeconds();
    if (seconds < firstDosSecond) seconds = firstDosSecond;
    if (seconds > lastDosSecond) seconds = lastDosSecond;
    const Core::DateTime t = Core::DateTime::fromUnixSeconds(seconds);
    DosTimestamp dos;
    // Five bits hold the halved seconds, so 23:59:59 packs 29 and reads back as 23:59:58.
    dos.time = static_cast<std::uint16_t>((t.getHour() << 11) | (t.getMinute() << 5) | (t.getSecond() / 2));
    dos.date = static_cast<std::uint16_t>(((t.getYear() - 1980) << 9) | (t.getMonth() << 5) | t.getDay());
    return dos;
}

}  // namespace Zip
