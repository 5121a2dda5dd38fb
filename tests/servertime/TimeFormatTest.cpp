/*
 * Checks the two halves of the server's time text: civil times written on a twelve-hour clock, and
 * ISO times read back into civil times. The leap-day test joins them by formatting what was
 * parsed, while the rejected texts must give an empty optional.
 */
#include "app/servertime/TimeFormat.h"

#include <gtest/gtest.h>

namespace {

using servertime::CivilTime;
using servertime::FormatTime;
using servertime::ParseIsoTime;

struct FormatCase {
    CivilTime time;
    const char* text;
};

TEST(TimeFormat, TwelveHourClockWithPaddedFields) {
    // The hours turn over at 0 and 12: 0 is written as 12 AM, 12 as 12 PM and 13 as 01 PM. The
    // year 999 checks padding to four digits.
    const FormatCase cases[] = {
        {{2024, 3, 7, 13, 5, 9}, "03/07/2024 01:05:09 PM"},
        {{2024, 3, 7, 0, 0, 0}, "03/07/2024 12:00:00 AM"},    // midnight
        {{2024, 3, 7, 0, 59, 59}, "03/07/2024 12:59:59 AM"},  // still the midnight hour
        {{2024, 3, 7, 1, 0, 0}, "03/07/2024 01:00:00 AM"},
        {{2024, 3, 7, 11, 59, 59}, "03/07/2024 11:59:59 AM"},  // last second before noon
        {{2024, 3, 7, 12, 0, 0}, "03/07/2024 12:00:00 PM"},    // noon
        {{2024, 3, 7, 23, 59, 59}, "03/07/2024 11:59:59 PM"},
        {{2024, 12, 31, 10, 10, 10}, "12/31/2024 10:10:10 AM"},
        {{999, 1, 1, 9, 0, 0}, "01/01/0999 09:00:00 AM"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatTime(c.time), c.text);
}

TEST(TimeFormat, FixedTimeParsesOnlyRealIsoTimes) {
    auto leap = ParseIsoTime("2024-02-29T23:59:59");
    ASSERT_TRUE(leap.has_value());
    EXPECT_EQ(FormatTime(*leap), "02/29/2024 11:59:59 PM");

    // Some have the right shape but name no real time, such as minute 60 or month 0. Others are
    // real times in the wrong shape: a space for the T, unpadded fields or a trailing Z.
    const char* bad[] = {
        "2023-02-29T00:00:00",  // not a leap year
        "1900-02-29T00:00:00",  // nor is a century not divisible by 400
        "2024-04-31T00:00:00",    "2024-13-01T00:00:00",
        "2024-00-10T00:00:00",    "2024-03-07T24:00:00",
        "2024-03-07T13:60:00",    "2024-03-07 13:05:09",
        "2024-3-7T13:05:09",      "2024-03-07T13:05:09Z",
        "03/07/2024 01:05:09 PM", "",
    };
    for (const char* text : bad)
        EXPECT_FALSE(ParseIsoTime(text).has_value()) << text;
}

}  // namespace
