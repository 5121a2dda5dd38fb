// The time as the game expects it from the server: "MM/dd/yyyy hh:mm:ss tt" on a 12-hour clock,
// e.g. "03/07/2024 01:05:09 PM".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace servertime {

// A calendar date and wall-clock time, with no time zone attached.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

std::string FormatTime(const CivilTime& time);

// "yyyy-MM-ddTHH:mm:ss", 24-hour; nothing else, and only real dates.
std::optional<CivilTime> ParseIsoTime(std::string_view text);

CivilTime LocalNow();

}  // namespace servertime
