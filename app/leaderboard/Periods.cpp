#include "app/leaderboard/Periods.h"

#include <fmt/format.h>

namespace leaderboard {
namespace {

constexpr int64_t kDayMs = 86'400'000;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct Civil {
    int64_t year;
    int month, day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
Civil FromDays(int64_t days) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

int64_t ToDays(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

Period DayOf(int64_t nowMs) {
    const int64_t days = FloorDiv(nowMs, kDayMs);
    const Civil c = FromDays(days);
    return {days * kDayMs, fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day)};
}

Period WeekOf(int64_t nowMs) {
    const int64_t days = FloorDiv(nowMs, kDayMs);
    // 1970-01-01 was a Thursday: Monday is 0.
    const int64_t monday = days - (days + 3 - FloorDiv(days + 3, 7) * 7);
    const Civil thursday = FromDays(monday + 3);
    const int64_t week = (monday + 3 - ToDays(thursday.year, 1, 1)) / 7 + 1;
    return {monday * kDayMs, fmt::format("{:04}-W{:02}", thursday.year, week)};
}

}  // namespace leaderboard
