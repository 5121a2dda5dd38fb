// The build's settings: ad unit ids, the leaderboard id, the server-time address, the store link and
// the simulated SDKs' knobs. One flat JSON file gives the values; the environment overrides the file
// and `--set key=value` overrides both. Safe to read from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BuildSettings {
  public:
    // The file inside the assets folder.
    static constexpr const char* kFileName = "settings.json";

    // Replaces the file layer. The file is a flat object of string keys to strings, numbers or bools;
    // other values are skipped with a warning. False (logged) when it can't be read or isn't an object.
    static bool Load(const std::filesystem::path& file);
    static bool LoadText(std::string_view json, std::string_view origin = "settings");
    // The command-line layer. A key the file doesn't have is kept, with a warning.
    static void Set(std::string_view key, std::string_view value);
    // The environment layer: SPRINTWAY_<KEY>, the key upper-cased with dots as underscores, for every
    // key known at the time of the call (call it after Load).
    static void ApplyEnvironment();
    static std::string EnvironmentName(std::string_view key);
    // Drops every layer (tests).
    static void Clear();

    static bool Has(std::string_view key);
    static std::vector<std::string> Keys();
    // A value that can't be read as the asked type gives the default, with a warning.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static bool GetBool(std::string_view key, bool fallback = false);
};

}  // namespace platform
