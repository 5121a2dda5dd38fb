#include "platform/sdk/BuildSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Chars.h"
#include "platform/core/JsonError.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"

namespace platform {
namespace {

using Layer = std::map<std::string, std::string, std::less<>>;

// Lookups go --set, then environment, then file.
struct Layers {
    std::mutex mutex;
    Layer file, environment, command;
    // Keys whose bad value has been logged. An entry is dropped when its key gets a new value, so
    // that a second bad value is reported too.
    std::set<std::string, std::less<>> warned;
};

Layers& State() {
    static Layers layers;
    return layers;
}

// The result points into a layer's map, so it may be used only while the caller holds the mutex;
// null means that no layer has the key. An empty string is still a value and hides the layers
// below.
const std::string* Find(Layers& s, std::string_view key) {
    for (const Layer* layer : {&s.command, &s.environment, &s.file}) {
        auto it = layer->find(key);
        if (it != layer->end()) return &it->second;
    }
    return nullptr;
}

// A bad value is reported once per key, not once per read.
void WarnBadValue(Layers& s, std::string_view key, const std::string& value, const char* type) {
    if (!s.warned.emplace(key).second) return;
    Log::Warning("Build setting '{}' = \"{}\" is not {}; using the default", key, value, type);
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = platform::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool BuildSettings::LoadText(std::string_view json, std::string_view origin) {
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Build settings {}: not valid JSON: {}", origin, JsonParseError(json));
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("Build settings {}: expected one JSON object of keys to values", origin);
        return false;
    }
    // Built aside and moved in at the end, so a failed load leaves the earlier file layer as it
    // was and readers never see half a file. The environment and command layers stay in force.
    Layer file;
    for (auto& [key, value] : doc.items()) {
        // Every kind is stored as the text the getters parse: true becomes "true" and 0.5 becomes
        // "0.5". Null, arrays and nested objects are skipped.
        if (value.is_string())
            file[key] = value.get<std::string>();
        else if (value.is_boolean())
            file[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number())
            file[key] = value.dump();
        else
            Log::Warning("Build settings {}: '{}' is not a string, number or bool; skipped", origin, key);
    }
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    s.file = std::move(file);
    s.warned.clear();
    return true;
}

bool BuildSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Build settings: cannot read {}", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.filename().string());
}

void BuildSettings::Set(std::string_view key, std::string_view value) {
    Layers& s = State();
    bool known;
    {
        std::lock_guard lock(s.mutex);
        // Only the file layer decides whether the key is known, so a Set made before the file is
        // loaded warns for every key.
        known = s.file.count(key) > 0;
        s.command[std::string(key)] = std::string(value);
        if (auto it = s.warned.find(key); it != s.warned.end()) s.warned.erase(it);
    }
    if (!known) Log::Warning("Build setting '{}' is not in the settings file; kept anyway", key);
}

// For example, "ads.network.fillRate" gives SPRINTWAY_ADS_NETWORK_FILLRATE. Keys that differ only
// in case, or in a dot against an underscore, share one variable.
std::string BuildSettings::EnvironmentName(std::string_view key) {
    std::string name = "SPRINTWAY_";
    for (char c : key)
        name += c == '.' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void BuildSettings::ApplyEnvironment() {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    // The environment is asked for each known key by name rather than listed, because a variable's
    // name can't be turned back into the key's mixed case and dots.
    std::set<std::string> keys;
    for (const Layer* layer : {&s.file, &s.command})
        for (auto& [key, value] : *layer)
            keys.insert(key);
    for (const std::string& key : keys) {
        // A variable that is set but empty still overrides the file. One that is no longer set
        // leaves the value from an earlier call in place; Clear drops it.
        if (const char* value = std::getenv(EnvironmentName(key).c_str())) {
            s.environment[key] = value;
            s.warned.erase(key);
        }
    }
}

void BuildSettings::Clear() {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    s.environment.clear();
    s.command.clear();
    s.warned.clear();
}

bool BuildSettings::Has(std::string_view key) {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    return Find(s, key) != nullptr;
}

std::vector<std::string> BuildSettings::Keys() {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    std::set<std::string> keys;
    for (const Layer* layer : {&s.file, &s.environment, &s.command})
        for (auto& [key, value] : *layer)
            keys.insert(key);
    // The set has merged keys found in several layers, so the names come out sorted and without
    // duplicates.
    return {keys.begin(), keys.end()};
}

std::string BuildSettings::GetString(std::string_view key, std::string_view fallback) {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    const std::string* value = Find(s, key);
    // Returns a copy, since the stored string may be replaced as soon as the lock is released.
    return value ? *value : std::string(fallback);
}

int BuildSettings::GetInt(std::string_view key, int fallback) {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    const std::string* value = Find(s, key);
    if (!value) return fallback;
    int out = 0;
    // A value too large for int fails like malformed text does: it is logged and the fallback is
    // returned, not a clamped number.
    if (ParseNumber(*value, out)) return out;
    WarnBadValue(s, key, *value, "an integer");
    return fallback;
}

float BuildSettings::GetFloat(std::string_view key, float fallback) {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    const std::string* value = Find(s, key);
    if (!value) return fallback;
    float out = 0;
    // Every float setting is a rate, a duration or a distance: infinity or NaN would stall or poison
    // what reads it.
    if (ParseNumber(*value, out) && std::isfinite(out)) return out;
    WarnBadValue(s, key, *value, "a finite number");
    return fallback;
}

bool BuildSettings::GetBool(std::string_view key, bool fallback) {
    Layers& s = State();
    std::lock_guard lock(s.mutex);
    const std::string* value = Find(s, key);
    if (!value) return fallback;
    // Case and outer spaces don't matter, so " Yes " is true. Other numbers, such as "2", are not
    // taken as true; they give the fallback.
    std::string text = Lower(Trim(*value));
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    WarnBadValue(s, key, *value, "a bool");
    return fallback;
}

}  // namespace platform
