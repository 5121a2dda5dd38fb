#include "app/leaderboard/RunFile.h"

#include <string>
#include <string_view>

namespace leaderboard {
namespace {

// Anything the game might read as on counts as on: a value it rejects falls back to off there, but
// that is the game's choice to make, not the board's.
bool MayBeOn(std::string_view value) {
    std::string text;
    for (char c : value)
        if (c != ' ' && c != '\t') text += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return !(text == "false" || text == "0" || text == "no" || text == "off");
}

}  // namespace

RunSummary Summarise(const std::string& text) {
    RunSummary out;
    std::string_view rest = text;
    bool first = true, inFrames = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            out.looksLikeRecording = line == kRecordingMagic;
            if (!out.looksLikeRecording) return out;
            first = false;
        } else if (inFrames) {
            ++out.frames;
        } else if (line == "frames") {
            inFrames = true;
        } else if (line.substr(0, 5) == "road ") {
            out.road = line.substr(5);
        } else if (line.substr(0, 15) == "set debug.keys=") {
            out.debugKeys = out.debugKeys || MayBeOn(line.substr(15));
        } else if (line.substr(0, 25) == "env SPRINTWAY_DEBUG_KEYS=") {
            out.debugKeys = out.debugKeys || MayBeOn(line.substr(25));
        }
    }
    return out;
}

}  // namespace leaderboard
