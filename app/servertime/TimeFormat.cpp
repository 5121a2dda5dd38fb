/*
 * Turns a CivilTime into the 12-hour text, reads one from 24-hour text, and takes one from the
 * system clock. ParseIsoTime checks layout, then digits, then ranges, so each step can rely on the
 * one before.
 */
#include "app/servertime/TimeFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace servertime {
namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Exactly `width` digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t width) {
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string FormatTime(const CivilTime& time) {
    // Midnight and noon are 12 on a 12-hour clock, not 0.
    int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    // Hour 0 gives "12 AM", hour 12 gives "12 PM" and hour 13 gives "01 PM".
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02} {}", time.month, time.day, time.year, hour12,
                       time.minute, time.second, time.hour < 12 ? "AM" : "PM");
}

std::optional<CivilTime> ParseIsoTime(std::string_view text) {
    // The length comes first, so every fixed position read here and by Digits exists.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index. 2024-02-29 passes and
    // 2023-02-29 doesn't.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return CivilTime{*year, *month, *day, *hour, *minute, *second};
}

CivilTime LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. A leap second, 60, becomes 59, the highest
    // ParseIsoTime accepts.
    return CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

}  // namespace servertime
