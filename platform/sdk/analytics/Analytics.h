// The analytics SDK, simulated: events by name with typed parameters, appended as JSON lines to a file
// in the data folder (one object a line: "event", "timestamp" in UTC, and "params" with strings as
// strings, integers as integers and doubles as numbers with a fraction).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/sdk/analytics/AnalyticsParameter.h"
#include "platform/sdk/analytics/DependencyCheck.h"

namespace platform {

class Analytics {
  public:
    // The predefined app-open event.
    static constexpr const char* kEventAppOpen = "app_open";

    static DependencyCheck CheckAndFixDependenciesAsync() { return DependencyCheck::Start(); }

    // An empty name is refused with a warning. Safe from any thread.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    static void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
        LogEvent(name, std::vector<AnalyticsParameter>(parameters));
    }

    // The build setting's file, or analytics.jsonl in the data folder.
    static std::filesystem::path OutputFile();
    // One event as its line, without the newline (for tests and tools).
    static std::string EventLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                                 std::string_view timestamp);
};

}  // namespace platform
