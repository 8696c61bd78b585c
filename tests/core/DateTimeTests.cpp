/*
 * Checks calendar arithmetic against known second counts, then checks where the current time comes
 * from. The first test splits fixed counts into UTC fields. The second goes through ScopedEpoch,
 * which changes an environment variable of the whole process, so each value must be restored
 * before the next one is tried.
 */
#include <core/DateTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Core::DateTime;

TEST(DateTime, CalendarFieldsInUtc)
{
    struct Case {
        std::int64_t seconds;
        int year, month, day, hour, minute, second;
    };
    // The -1 case needs division that rounds down: truncating would leave it on 1970-01-01 with a
    // negative second instead of the last second of 1969.
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {1236384000, 2009, 3, 7, 0, 0, 0},
        {1293281999, 2010, 12, 25, 12, 59, 59},
        {951782400, 2000, 2, 29, 0, 0, 0},  // leap day of a year divisible by 400
        {1709251199, 2024, 2, 29, 23, 59, 59},
        {4107542400, 2100, 3, 1, 0, 0, 0},  // 2100 is not a leap year
        {-1, 1969, 12, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::fromUnixSeconds(c.seconds);
        EXPECT_EQ(t.getTotalSeconds(), c.seconds);
        EXPECT_EQ(t.getYear(), c.year) << c.seconds;
        EXPECT_EQ(t.getMonth(), c.month) << c.seconds;
        EXPECT_EQ(t.getDay(), c.day) << c.seconds;
        EXPECT_EQ(t.getHour(), c.hour) << c.seconds;
        EXPECT_EQ(t.getMinute(), c.minute) << c.seconds;
        EXPECT_EQ(t.getSecond(), c.second) << c.seconds;
    }
}

// Sets SOURCE_DATE_EPOCH for one scope and puts the old value back.
class ScopedEpoch {
public:
    explicit ScopedEpoch(const char* value)
    {
        // The text is copied because setenv and unsetenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("SOURCE_DATE_EPOCH")) old_ = old;
        if (value)
            setenv("SOURCE_DATE_EPOCH", value, 1);
        else
            unsetenv("SOURCE_DATE_EPOCH");
    }
    ~ScopedEpoch()
    {
        if (old_)
            setenv("SOURCE_DATE_EPOCH", old_->c_str(), 1);
        else
            unsetenv("SOURCE_DATE_EPOCH");
    }

private:
    // Empty means the variable was not set at all, which the destructor must tell apart from a
    // variable set to "".
    std::optional<std::string> old_;
};

TEST(DateTime, NowHonoursSourceDateEpoch)
{
    {
        ScopedEpoch epoch("1293281999");
        EXPECT_EQ(DateTime::now().getTotalSeconds(), 1293281999);
        EXPECT_EQ(DateTime::getCurrentGMTTime().getTotalSeconds(), 1293281999);
    }
    for (const char* malformed : {"", "12x", "-5", " 7", "99999999999999999999999"}) {
        ScopedEpoch epoch(malformed);
        // The bound lies in 2020, well after the 2010 value used above, so passing shows that the
        // clock answered.
        EXPECT_GT(DateTime::now().getTotalSeconds(), 1600000000) << "ignored: '" << malformed << "'";
    }
    ScopedEpoch unset(nullptr);
    EXPECT_GT(DateTime::now().getYear(), 2020);
}

}  // namespace
