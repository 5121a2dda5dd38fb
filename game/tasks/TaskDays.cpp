/*
 * Derives day stamps from the last fetched time in EZ_Time.
 */
#include "game/tasks/TaskDays.h"

#include "game/tasks/EZ_Time.h"

namespace tasks {

int32_t DayStamp(const platform::DateTime& at) {
    return at.Year() * 1000 + at.DayOfYear();
}

int32_t Today() {
    return DayStamp(EZ_Time::myDateTime);
}

int32_t Yesterday() {
    if (!ServerDayKnown()) return 0;  // the minimum date has no day before it
    // The day is taken off the date, not the stamp: 2024001 becomes 2023365, whereas 2024000 would
    // be no day.
    return DayStamp(EZ_Time::myDateTime.AddSeconds(-24 * 60 * 60));
}

std::string TodayKey() {
    return std::to_string(Today());
}

bool ServerDayKnown() {
    return EZ_Time::myDateTime.Year() != 1;
}

}  // namespace tasks
