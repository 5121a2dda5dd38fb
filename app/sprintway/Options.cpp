#include "app/sprintway/Options.h"

#include <charconv>
#include <cstring>

namespace sprintway {
namespace {

// The whole text has to be the number: "12" passes, but "12x" stops at the x, so p is not end and
// the result is false. Empty text, a leading space or plus sign, and a value too large for T fail
// as well.
template <class T>
bool Number(const char* text, T& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

const char* Usage() {
    return "usage: sprintway [OPTION]...\n"
           "Plays Sprintway in a window, or headless frame by frame for tests and bots.\n"
           "\n"
           "  --headless             run without a window, as fast as it goes\n"
           "  --scene NAME           the first scene (default Preload)\n"
           "  --road City|Village|Hutor  the road of a run that starts in the game scene\n"
           "  --frames N             stop after N frames (default: when the game quits)\n"
           "  --dt SECONDS           the frame time of a headless run, above 0 and at most 1 (default 1/60)\n"
           "  --seed N               the seed of the run's randomness (default 1)\n"
           "  --data-dir DIR         keep stored values, analytics and screenshots in DIR, not the user's\n"
           "  --assets DIR           read scenes, resources and build settings from DIR\n"
           "  --input SCRIPT         play the input of a script: one \"FRAME action ...\" a line\n"
           "  --set KEY=VALUE        override a build setting (may be repeated)\n"
           "  --width W, --height H  the window or screen size in pixels, 64 to 16384 (default 1280x720)\n"
           "  --fullscreen           open the window fullscreen\n"
           "  --screenshot FILE.png  save the last frame drawn to FILE.png\n"
           "  --trace FILE           write one JSON line of run state per frame to FILE\n"
           "  --bot                  let the autoplayer play\n"
           "  --record FILE          record each frame's time and input, and what the run started from\n"
           "  --replay FILE          play a recording back headless (no --bot, --input, --record, --road,\n"
           "                         --set: they come from the recording)\n"
           "  -h, --help             show this help\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            o.windowGiven = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!Number(v, o.frames) || o.frames < 0) return error = "--frames needs a whole number", false;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.dt = std::strtof(v, &end);
            if (*end || !(o.dt > 0 && o.dt <= 1)) return error = "--dt needs seconds between 0 and 1", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!Number(v, o.seed)) return error = "--seed needs a whole number", false;
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return false;
            int n = 0;
            if (!Number(v, n) || n < 64 || n > 16384) return error = a + " needs pixels (64 to 16384)", false;
            (a == "--width" ? o.width : o.height) = n;
            o.windowGiven = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            // Empty would mean the player's own data folder, which a scripted run must not write into.
            if (!*v) return error = "--data-dir needs a folder", false;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            if (!*v) return error = "--assets needs a folder", false;
            o.assets = v;
        } else if (a == "--input") {
            if (!value(v)) return false;
            o.inputScript = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--road") {
            if (!value(v)) return false;
            o.road = v;
            if (o.road != "City" && o.road != "Village" && o.road != "Hutor")
                return error = "--road needs City, Village or Hutor", false;
        } else if (a == "--trace") {
            if (!value(v)) return false;
            o.trace = v;
        } else if (a == "--record" || a == "--replay") {
            if (!value(v)) return false;
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--set") {
            if (!value(v)) return false;
            std::string kv = v;
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) return error = "--set needs KEY=VALUE", false;
            o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    // A replay is its recording's input alone, and it starts from what the recording says.
    if (!o.replay.empty()) {
        if (o.bot || !o.inputScript.empty() || !o.record.empty())
            return error =
                       "--replay plays the recorded input: it does not go with --bot, --input or --record",
                   false;
        if (!o.road.empty() || !o.settings.empty())
            return error = "--replay takes the road and settings from its recording", false;
        o.headless = true;
    }
    return true;
}

}  // namespace sprintway
