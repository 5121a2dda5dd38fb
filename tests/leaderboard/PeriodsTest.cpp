#include "app/leaderboard/Periods.h"

#include <gtest/gtest.h>

namespace {

// Milliseconds of a UTC date and time.
int64_t At(int y, int m, int d, int hour = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hour;
    return int64_t(timegm(&t)) * 1000;
}

TEST(Periods, DaysAndIsoWeeksByTheUtcClock) {
    struct Case {
        int64_t now;
        const char* day;
        const char* week;
        int64_t weekStart;
    } cases[] = {
        {At(2027, 1, 3, 23) + 59'999, "2027-01-03", "2026-W53", At(2026, 12, 28)},  // a Sunday
        {At(2027, 1, 4), "2027-01-04", "2027-W01", At(2027, 1, 4)},                 // the next Monday
        {At(2024, 12, 30, 12), "2024-12-30", "2025-W01", At(2024, 12, 30)},  // the year of its Thursday
        {At(2021, 1, 1), "2021-01-01", "2020-W53", At(2020, 12, 28)},
        {At(2024, 2, 29, 5), "2024-02-29", "2024-W09", At(2024, 2, 26)},
        {At(1969, 12, 31, 1), "1969-12-31", "1970-W01", At(1969, 12, 29)},  // before the epoch
    };
    for (const Case& c : cases) {
        const auto day = leaderboard::DayOf(c.now);
        const auto week = leaderboard::WeekOf(c.now);
        EXPECT_EQ(day.label, c.day);
        EXPECT_LE(day.startMs, c.now);
        EXPECT_GT(day.startMs + 86'400'000, c.now);
        EXPECT_EQ(week.label, c.week) << c.day;
        EXPECT_EQ(week.startMs, c.weekStart) << c.day;
    }
}

}  // namespace
