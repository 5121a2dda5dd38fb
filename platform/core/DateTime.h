// A calendar date and time without a time zone, to the second, with the few operations the game
// needs: the local clock, strict parsing of "MM/dd/yyyy hh:mm:ss tt", day of the year, differences.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class DateTime {
  public:
    DateTime() = default;  // 1 January of year 1, 00:00:00: "no time known yet"
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime Now();  // the local clock: the device's, unless another is set
    static DateTime DeviceNow();
    // A run's recording reads the clock through this, and its replay answers from the recording;
    // empty: the device's again. Frame thread only.
    static void SetClock(std::function<DateTime()> clock);
    static DateTime MinValue() { return {}; }
    // Exactly "MM/dd/yyyy hh:mm:ss tt" and nothing else; false with a message on any deviation.
    static bool ParseServerTime(std::string_view text, DateTime& out, std::string& error);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }
    int DayOfYear() const;
    DateTime Date() const { return {year_, month_, day_}; }

    // Seconds since 1 January of year 1.
    int64_t TotalSeconds() const;
    static DateTime FromTotalSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t seconds) const { return FromTotalSeconds(TotalSeconds() + seconds); }
    int64_t operator-(const DateTime& o) const { return TotalSeconds() - o.TotalSeconds(); }
    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime& o) const { return TotalSeconds() <=> o.TotalSeconds(); }

    // The default text form: "3/7/2024 1:05:09 PM".
    std::string ToString() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

  private:
    int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace platform
