#include "platform/core/DateTime.h"

#include <ctime>

#include <fmt/format.h>

namespace platform {
namespace {

// Days from 1 January of year 1 (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as month 0, and the formula adds up the month lengths: 1 March 2000 has doy 0
    // in era 5, giving 5 * 146097 - 306 = 730179.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01, shifted so that 0001-01-01 is 0
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be at least 1; the remainder wraps larger months, so 13 reads January.
    return m == 2 && IsLeapYear(y) ? 29 : days[(m - 1) % 12];
}

int DateTime::DayOfYear() const {
    int d = day_;
    for (int m = 1; m < month_; ++m)
        d += DaysInMonth(year_, m);
    return d;
}

int64_t DateTime::TotalSeconds() const {
    int64_t days = DaysFromCivil(year_, month_, day_) - DaysFromCivil(1, 1, 1);
    return days * 86400 + hour_ * 3600 + minute_ * 60 + second_;
}

DateTime DateTime::FromTotalSeconds(int64_t s) {
    int64_t days = s / 86400, rest = s % 86400;
    // Division truncates toward zero, so negatives are moved to the day before: -1 becomes day -1
    // with 86399 seconds, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Inverse of DaysFromCivil.
    int64_t z = days + DaysFromCivil(1, 1, 1) + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1);
    int m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February carry mp 10 and 11 and belong to the next calendar year.
    int y = int(yoe + era * 400 + (m <= 2));
    return {y, m, d, int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

namespace {
std::function<DateTime()> localClock;
}

DateTime DateTime::Now() {
    return localClock ? localClock() : DeviceNow();
}

void DateTime::SetClock(std::function<DateTime()> clock) {
    localClock = std::move(clock);
}

DateTime DateTime::DeviceNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool DateTime::ParseServerTime(std::string_view s, DateTime& out, std::string& error) {
    // "MM/dd/yyyy hh:mm:ss tt": 22 characters exactly.
    int mo, d, y, h, mi, se;
    // The length test comes first, so substr(20) cannot throw.
    bool shape = s.size() == 22 && Digits(s, 0, 2, mo) && s[2] == '/' && Digits(s, 3, 2, d) && s[5] == '/' &&
                 Digits(s, 6, 4, y) && s[10] == ' ' && Digits(s, 11, 2, h) && s[13] == ':' &&
                 Digits(s, 14, 2, mi) && s[16] == ':' && Digits(s, 17, 2, se) && s[19] == ' ' &&
                 (s.substr(20) == "AM" || s.substr(20) == "PM");
    if (!shape) {
        error = fmt::format("String '{}' was not recognized as a valid DateTime.", s);
        return false;
    }
    // The month is checked before DaysInMonth uses it as an index.
    if (mo < 1 || mo > 12 || y < 1 || d < 1 || d > DaysInMonth(y, mo) || h < 1 || h > 12 || mi > 59 ||
        se > 59) {
        error = fmt::format("String '{}' has a value out of range for a DateTime.", s);
        return false;
    }
    // h % 12 turns 12 into 0: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13.
    int hour24 = h % 12 + (s.substr(20) == "PM" ? 12 : 0);
    out = DateTime(y, mo, d, hour24, mi, se);
    return true;
}

std::string DateTime::ToString() const {
    // Month, day and hour are not padded, so midnight on 1 March 2024 reads 3/1/2024 12:00:00 AM.
    int h12 = hour_ % 12 == 0 ? 12 : hour_ % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", month_, day_, year_, h12, minute_, second_,
                       hour_ < 12 ? "AM" : "PM");
}

}  // namespace platform
