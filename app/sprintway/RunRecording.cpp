#include "app/sprintway/RunRecording.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "SprintwayVersion.h"
#include "platform/core/Chars.h"
#include "platform/core/DateTime.h"
#include "platform/device/Device.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/web/WebRequest.h"

namespace sprintway {
namespace {

constexpr const char* kMagic = "sprintway-recording 1";
constexpr const char* kVersion = SPRINTWAY_VERSION;
constexpr const char* kCheckLine = "check fnv1a-32";

template <class T>
bool Number(const std::string& text, T& out) {
    auto end = text.data() + text.size();
    auto [p, ec] = platform::FromChars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

// Settings and environment values are one line each; the value is the rest of the line.
bool SplitPair(const std::string& rest, std::pair<std::string, std::string>& out) {
    // Splits at the first '=', so "A=b=c" gives "A" and "b=c". The key may not be empty, but the
    // value may.
    auto eq = rest.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out = {rest.substr(0, eq), rest.substr(eq + 1)};
    return true;
}

bool ScreenSize(int pixels) {
    return pixels > 0 && pixels <= 16384;
}

bool ParseEvent(std::istringstream& in, const std::string& kind, RunRecording::Event& e) {
    e.kind = kind;
    float f = 0;
    int n = 0;
    if (kind == "d" || kind == "u" || kind == "m")
        return (in >> e.a >> e.b) && Number(e.a, f) && Number(e.b, f);
    if (kind == "s") {
        int w = 0;
        return (in >> e.a >> e.b) && Number(e.a, w) && Number(e.b, n) && ScreenSize(w) && ScreenSize(n);
    }
    if (kind == "kd" || kind == "ku")
        return (in >> e.a) && platform::Input::KeyFromName(e.a) != platform::Key::None;
    if (kind == "pd" || kind == "pu")
        return (in >> e.a) && platform::Gamepad::ButtonFromName(e.a) != platform::GamepadButton::Count;
    if (kind == "ax")
        return (in >> e.a >> e.b) && Number(e.a, n) && n >= 0 && n < int(platform::GamepadAxis::Count) &&
               Number(e.b, f);
    if (kind == "f") return (in >> e.a) && (e.a == "0" || e.a == "1");
    if (kind == "c") {
        // Within the calendar: a clock of a shared recording is read by the replay's date code.
        static const long long kLast = platform::DateTime(9999, 12, 31, 23, 59, 59).TotalSeconds();
        long long seconds = 0;
        return (in >> e.a) && Number(e.a, seconds) && seconds >= 0 && seconds <= kLast;
    }
    if (kind == "w") {
        long status = 0;
        std::string text;
        return (in >> e.a >> e.b >> e.c >> e.d) && Number(e.a, n) && n >= 0 && Number(e.b, status) &&
               status >= 0 && status < 1000 && RunRecording::Unescape(e.c, text) &&
               RunRecording::Unescape(e.d, text);
    }
    return false;
}

// " #xxxxxxxx" at the end of a frame line: split off, false when the line has none.
bool SplitChecksum(std::string& line, std::string& checksum) {
    constexpr size_t kLength = 10;
    if (line.size() < kLength || line.compare(line.size() - kLength, 2, " #") != 0) return false;
    checksum = line.substr(line.size() - 8);
    line.resize(line.size() - kLength);
    return true;
}

std::string Hex(uint32_t sum) {
    return fmt::format("{:08x}", sum);
}

std::string StoredLine(const std::string& key, const platform::StoredValue& v) {
    switch (v.kind) {
        case platform::StoredKind::Int:
            return fmt::format("stored i {} {}", key, v.intValue);
        case platform::StoredKind::Float:
            return fmt::format("stored f {} {}", key, v.floatValue);
        case platform::StoredKind::String:
            break;
    }
    return fmt::format("stored s {} {}", key, v.stringValue);
}

// "i KEY 12", "f KEY 0.5" or "s KEY any text to the end".
bool ParseStored(const std::string& rest, std::pair<std::string, platform::StoredValue>& out) {
    if (rest.size() < 3 || rest[1] != ' ') return false;
    size_t keyEnd = rest.find(' ', 2);
    if (keyEnd == std::string::npos || keyEnd == 2) return false;
    out.first = rest.substr(2, keyEnd - 2);
    std::string value = rest.substr(keyEnd + 1);
    platform::StoredValue& v = out.second;
    switch (rest[0]) {
        case 'i':
            v.kind = platform::StoredKind::Int;
            return Number(value, v.intValue);
        case 'f':
            v.kind = platform::StoredKind::Float;
            return Number(value, v.floatValue);
        case 's':
            v.kind = platform::StoredKind::String;
            v.stringValue = value;
            return value.find_first_of("\r\n") == std::string::npos;
        default:
            return false;
    }
}

// The settings a replay takes from its recording.
const std::set<std::string>& RunKeys() {
    namespace k = platform::settings;
    static const std::set<std::string> keys = {
        k::kAdsFillRate,
        k::kAdsLatencySeconds,
        k::kAdsOffline,
        k::kAdsShowFails,
        k::kAdsSeed,
        k::kAdsInterstitialSeconds,
        k::kAdsRewardedSeconds,
        k::kAnalyticsStatus,
        k::kSignInSucceeds,
        k::kInstalledPackages,
        k::kInstalledPackagesError,
        k::kPromotedPackage,
        k::kDebugKeys,
    };
    return keys;
}

}  // namespace

std::string RunRecording::Header() const {
    std::string out =
        fmt::format("{}\nversion {}\n{}\nseed {}\nscene {}\n", kMagic, kVersion, kCheckLine, seed, scene);
    if (!road.empty()) out += fmt::format("road {}\n", road);
    out += fmt::format("screen {} {}\n", width, height);
    if (bot) out += "bot\n";
    for (auto& [k, v] : environment)
        out += fmt::format("env {}={}\n", k, v);
    for (auto& [k, v] : settings)
        out += fmt::format("set {}={}\n", k, v);
    for (auto& [k, v] : stored)
        out += StoredLine(k, v) + '\n';
    out += "frames\n";
    return out;
}

std::string RunRecording::FrameLine(const Frame& frame) {
    std::string out = fmt::format("{}", frame.dt);
    for (const Event& e : frame.events) {
        out += ' ' + e.kind + ' ' + e.a;
        for (const std::string* more : {&e.b, &e.c, &e.d})
            if (!more->empty()) out += ' ' + *more;
    }
    out += '\n';
    return out;
}

std::string RunRecording::FrameLine(const Frame& frame, uint32_t& sum) {
    std::string line = FrameLine(frame);
    sum = Checksum(sum, line);
    line.insert(line.size() - 1, " #" + Hex(sum));
    return line;
}

uint32_t RunRecording::Checksum(uint32_t sum, std::string_view text) {
    for (unsigned char c : text) {
        sum ^= c;
        sum *= 16777619u;
    }
    return sum;
}

std::string RunRecording::Escape(std::string_view text) {
    if (text.empty()) return "-";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '~' || c == ':' || c == '/')
            out += char(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

bool RunRecording::Unescape(std::string_view text, std::string& out) {
    out.clear();
    if (text == "-") return true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) return false;
        auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || p != text.data() + i + 3) return false;
        out += char(value);
        i += 2;
    }
    return !text.empty();
}

bool RunRecording::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) return error = path + ": cannot be read", false;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}:{}: {}", path, number, what);
        return false;
    };
    bool inFrames = false;
    std::set<std::string> given;
    uint32_t sum = kChecksumStart;
    while (std::getline(file, line)) {
        ++number;
        // A recording written or edited on another system.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Every line the recorder writes ends in a line break: one without was cut as it was written
        // (the run killed, the disk full) and is left out rather than read as something shorter.
        if (file.eof() && inFrames) {
            warnings.push_back(
                fmt::format("{}:{}: the last line was cut short; the {} frames before it are replayed", path,
                            number, frames.size()));
            break;
        }
        if (number == 1) {
            if (line != kMagic) return fail(std::string("not a recording (expected \"") + kMagic + "\")");
            sum = Checksum(Checksum(sum, line), "\n");
            continue;
        }
        if (inFrames) {
            std::string written;
            bool hasChecksum = SplitChecksum(line, written);
            sum = Checksum(Checksum(sum, line), "\n");
            std::istringstream in(line);
            std::string word;
            Frame frame;
            if (!(in >> word) || !Number(word, frame.dt) || !(frame.dt >= 0 && frame.dt <= 1))
                return fail("a frame starts with its frame time in seconds");
            while (in >> word) {
                Event e;
                if (!ParseEvent(in, word, e)) return fail("bad input event \"" + word + "\"");
                frame.events.push_back(std::move(e));
            }
            // What is wrong with the line itself is said first: it is the more useful of the two.
            if (hasChecksum && !checked) return fail("a checksum in a recording without a \"check\" line");
            if (checked && !hasChecksum) return fail("the line has no checksum: the recording was changed");
            if (checked && written != Hex(sum))
                return fail("the checksum does not match: the recording was changed on this line or before");
            frames.push_back(std::move(frame));
            continue;
        }
        sum = Checksum(Checksum(sum, line), "\n");
        auto space = line.find(' ');
        std::string key = line.substr(0, space),
                    rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::pair<std::string, std::string> pair;
        if ((key == "seed" || key == "scene" || key == "road" || key == "screen" || key == "bot") &&
            !given.insert(key).second)
            return fail(key + " is given twice");
        if (key == "frames" && rest.empty()) {
            inFrames = true;
        } else if (key == "bot" && rest.empty()) {
            bot = true;
        } else if (key == "version") {
            if (rest != kVersion)
                return fail(
                    fmt::format("recorded by version {}, and this is version {}: it replays only on "
                                "the version that recorded it",
                                rest, kVersion));
        } else if (key == "seed") {
            if (!Number(rest, seed)) return fail("seed needs a whole number");
        } else if (key == "scene") {
            if (rest.empty() || rest.find_first_of("/\\ ") != std::string::npos ||
                rest.find("..") != std::string::npos)
                return fail("scene needs a scene's name");
            scene = rest;
            sceneLine = number;
        } else if (key == "road") {
            if (rest != "City" && rest != "Village" && rest != "Hutor")
                return fail("road needs City, Village or Hutor");
            road = rest;
        } else if (key == "screen") {
            std::istringstream in(rest);
            std::string w, h;
            if (!(in >> w >> h) || !Number(w, width) || !Number(h, height) || !ScreenSize(width) ||
                !ScreenSize(height))
                return fail("screen needs a width and a height in pixels");
        } else if (line == kCheckLine) {
            checked = true;
        } else if (key == "stored") {
            std::pair<std::string, platform::StoredValue> value;
            if (!ParseStored(rest, value)) return fail("stored needs i, f or s, a key and its value");
            stored.push_back(std::move(value));
        } else if (key == "set" && SplitPair(rest, pair)) {
            settings.push_back(pair);
        } else if (key == "env" && SplitPair(rest, pair)) {
            environment.push_back(pair);
        } else {
            return fail("unexpected \"" + line + "\"");
        }
    }
    if (!inFrames) return fail("no \"frames\" line");
    if (scene.empty()) return fail("no scene");
    return true;
}

bool RunRecording::ChangesTheRun(const std::string& key) {
    return RunKeys().contains(key);
}

bool RunRecording::StoredKeyChangesTheRun(const std::string& key) {
    // The game's own keys: fixed names, then those built from a name and a day of the year.
    static const std::regex keys(
        "money|BestScore|CountCrystals|keys|giftForPass|player|sliderCounter|sliderCounterBonus|isSound|"
        "magnet|CoinsX2|ScoreX2|shield|turbo|hintLane|hintJump|hintRoll|"
        "(magnet|CoinsX2|ScoreX2|shield|turbo|bomb)_level|"
        "player[0-9]+((body|hair|tail)_[rgba])?|"
        "isGotFreeCoins[A-Za-z0-9._]*|"
        "Task(CountPlay|TimePlay|DayPlay|Crystals)_day|"
        "Task(CountPlay|TimePlay|DayPlay)[0-9]+_confirmed|"
        "[0-9]+TaskCountPlaytodayGames|[0-9]+_timePlay|"
        "TaskDayPlay_dailyPlay_(countdays|lastDay)|"
        "settings\\.(key\\.[a-z]+(\\.alt)?|reducedMotion|language)");
    return std::regex_match(key, keys);
}

bool RunRecording::SetsARunSetting(const std::string& variable) {
    for (const std::string& key : RunKeys())
        if (platform::BuildSettings::EnvironmentName(key) == variable) return true;
    return false;
}

std::vector<std::string> RunRecording::DropWhatDoesNotChangeTheRun() {
    std::vector<std::string> dropped;
    std::erase_if(settings, [&](const std::pair<std::string, std::string>& s) {
        if (ChangesTheRun(s.first)) return false;
        dropped.push_back("set " + s.first + "=" + s.second);
        return true;
    });
    std::erase_if(environment, [&](const std::pair<std::string, std::string>& e) {
        if (SetsARunSetting(e.first)) return false;
        dropped.push_back("env " + e.first + "=" + e.second);
        return true;
    });
    std::erase_if(stored, [&](const std::pair<std::string, platform::StoredValue>& v) {
        if (StoredKeyChangesTheRun(v.first)) return false;
        dropped.push_back(StoredLine(v.first, v.second));
        return true;
    });
    return dropped;
}

void RunRecording::Queue(const Frame& frame) {
    using platform::Input;
    auto point = [](const Event& e) {
        float x = 0, y = 0;
        Number(e.a, x);
        Number(e.b, y);
        return glm::vec2(x, y);
    };
    for (const Event& e : frame.events) {
        if (e.kind == "d") {
            Input::QueuePointerDown(point(e));
        } else if (e.kind == "u") {
            Input::QueuePointerUp(point(e));
        } else if (e.kind == "m") {
            Input::QueuePointerMove(point(e));
        } else if (e.kind == "kd") {
            Input::QueueKeyDown(Input::KeyFromName(e.a));
        } else if (e.kind == "ku") {
            Input::QueueKeyUp(Input::KeyFromName(e.a));
        } else if (e.kind == "pd") {
            platform::Gamepad::QueueButtonDown(platform::Gamepad::ButtonFromName(e.a));
        } else if (e.kind == "pu") {
            platform::Gamepad::QueueButtonUp(platform::Gamepad::ButtonFromName(e.a));
        } else if (e.kind == "ax") {
            int axis = 0;
            float value = 0;
            Number(e.a, axis);
            Number(e.b, value);
            platform::Gamepad::QueueAxis(platform::GamepadAxis(axis), value);
        } else if (e.kind == "s") {
            int w = 0, h = 0;
            Number(e.a, w);
            Number(e.b, h);
            platform::Device::SetScreenSize(w, h);
        } else if (e.kind == "w") {
            int index = 0;
            platform::WebRequest::Answer answer;
            Number(e.a, index);
            Number(e.b, answer.status);
            Unescape(e.c, answer.error);
            Unescape(e.d, answer.body);
            platform::WebRequest::FeedAnswer(index, std::move(answer));
        }
    }
}

}  // namespace sprintway
