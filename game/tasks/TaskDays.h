// The server day as the tasks store it. A day is one number with the year in it (year × 1000 + day of
// the year), so that the same date a year later opens a fresh day instead of reading last year's counts,
// and so that 31 December and 1 January are neighbours.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"

namespace tasks {

int32_t DayStamp(const platform::DateTime& at);
// Today and yesterday by the server clock; the minimum date (no time known) is a day of its own.
int32_t Today();
int32_t Yesterday();
// Today as it stands in the per-day keys.
std::string TodayKey();
bool ServerDayKnown();

}  // namespace tasks
