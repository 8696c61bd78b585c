#include "DosTimestamp.h"

#include <gtest/gtest.h>

namespace {

struct TimestampCase {
    std::int64_t seconds;
    int year, month, day, hour, minute, second;  // what the DOS fields must say
};

TEST(DosTimestamp, ConvertsAndClampsToTheDosRange)
{
    const TimestampCase cases[] = {
        {1700000000, 2023, 11, 14, 22, 13, 20},
        {1700000001, 2023, 11, 14, 22, 13, 20},  // DOS counts seconds in steps of two
        {315532800, 1980, 1, 1, 0, 0, 0},        // the first DOS moment
        {0, 1980, 1, 1, 0, 0, 0},                // before 1980: clamped
        {-10000000000, 1980, 1, 1, 0, 0, 0},
        {951825599, 2000, 2, 29, 11, 59, 58},
        {4354819198, 2107, 12, 31, 23, 59, 58},  // the last DOS moment
        {5000000000, 2107, 12, 31, 23, 59, 58},  // beyond it: clamped
    };
    for (const TimestampCase& c : cases) {
        const Zip::DosTimestamp dos = Zip::toDosTimestamp(Core::DateTime::fromUnixSeconds(c.seconds));
        EXPECT_EQ(dos.date >> 9, c.year - 1980) << c.seconds;
        EXPECT_EQ((dos.date >> 5) & 0xF, c.month) << c.seconds;
        EXPECT_EQ(dos.date & 0x1F, c.day) << c.seconds;
        EXPECT_EQ(dos.time >> 11, c.hour) << c.seconds;
        EXPECT_EQ((dos.time >> 5) & 0x3F, c.minute) << c.seconds;
        EXPECT_EQ((dos.time & 0x1F) * 2, c.second) << c.seconds;
    }
}

}  // namespace
