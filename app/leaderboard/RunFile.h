// What the leaderboard reads of a submitted run's text without replaying it: that it looks like a
// recording, its road, how many frames it holds, and whether it turned on the debug keys (which make
// the runner unbeatable, so no such run counts). The game's replay is the judge of everything else.
#pragma once

#include <string>

namespace leaderboard {

inline constexpr const char* kRecordingMagic = "sprintway-recording 1";

struct RunSummary {
    bool looksLikeRecording = false;
    std::string road;  // empty when the run starts elsewhere than on a road
    long frames = 0;   // lines after "frames"
    bool debugKeys = false;
};

RunSummary Summarise(const std::string& text);

}  // namespace leaderboard
