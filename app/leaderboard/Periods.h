// The board's periods by the server's UTC clock: the day, and the ISO week (Monday to Sunday, in the
// year that holds its Thursday).
#pragma once

#include <cstdint>
#include <string>

namespace leaderboard {

struct Period {
    int64_t startMs = 0;
    std::string label;  // "2027-01-03", "2026-W53"
};

Period DayOf(int64_t nowMs);
Period WeekOf(int64_t nowMs);

}  // namespace leaderboard
