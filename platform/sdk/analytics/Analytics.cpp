/*
 * Turns each named event into one JSON line and appends it to a file. LogEvent stamps the time,
 * has EventLine build the text and OutputFile pick the path, and then writes under a mutex so that
 * lines from different threads don't mix. Trouble with writing ends in a warning, not an error for
 * the caller.
 */
#include "platform/sdk/analytics/Analytics.h"

#include <fmt/format.h>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"

namespace platform {
namespace {

// Events are rare (a handful a run): the file is opened for each, so nothing stays open or stale.
std::mutex writeMutex;

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Whole seconds go to the calendar and the rest becomes the fraction: 1500 ms gives second 1
    // and ".500".
    std::time_t seconds = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms % 1000));
}

}  // namespace

std::filesystem::path Analytics::OutputFile() {
    std::string configured = BuildSettings::GetString(settings::kAnalyticsFile);
    if (!configured.empty()) return configured;
    return Device::DataFolder() / "analytics.jsonl";
}

std::string Analytics::EventLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                                 std::string_view timestamp) {
    // Starting from an explicit object makes an event without parameters print {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its own JSON type. When a name repeats, the later value replaces the
    // earlier one.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["event"] = name;
    line["timestamp"] = timestamp;
    line["params"] = std::move(params);
    // Bad UTF-8 in a text is replaced, not thrown.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, std::vector<AnalyticsParameter>{});
}

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name was dropped");
        return;
    }
    // Built before the lock is taken, so threads wait only for the file; lines can therefore land
    // slightly out of timestamp order.
    std::string line = EventLine(name, parameters, UtcNow());
    std::filesystem::path path = OutputFile();
    std::lock_guard lock(writeMutex);
    std::error_code ec;
    // The error code keeps a failure from throwing; if the folder is really absent, opening the
    // file fails and the check below reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Pushes the buffered text out now, so a failed write shows in the stream state before it is
    // tested.
    out.flush();
    if (!out) Log::Warning("Analytics: cannot write {}", path.string());
}

}  // namespace platform
