// Judging one submitted run: the game's own executable replays it headless in a child process that
// sees nothing but the run (a fresh temporary folder, a bare environment, no network address to
// ask), under a frame cap, a processor-time and a memory limit and a wall-clock deadline. A run
// counts only when the replay ends in a game over showing the claimed score.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace leaderboard {

struct ReplayLimits {
    long maxFrames = 108'000;  // half an hour at 60 frames a second
    int cpuSeconds = 120;
    int wallSeconds = 180;
    long memoryMb = 2048;  // 0: no limit (a sanitizer build's game reserves far more than it uses)
    size_t outputBytes = 16 * 1024;
};

struct Verdict {
    enum class Kind { Accepted, Refused, Abandoned };  // Abandoned: stopped before a verdict
    Kind kind = Kind::Refused;
    std::string reason;
};

// `stop` set from another thread ends the replay at once, with no verdict.
// `road` is the one the run was submitted for.
Verdict ReplayRun(const std::string& game, const std::string& runText, const std::string& road,
                  int64_t claimedScore, const ReplayLimits& limits, const std::atomic<bool>* stop = nullptr);

// The verdict on a replay's trace (one JSON line a frame) that exited cleanly. The run counts by its
// last run's game over: the final frame must show a game over, and the score is the one shown at
// the frame that game over began (a run continued after a video ends at its later death).
Verdict JudgeTrace(const std::string& trace, int64_t claimedScore);

}  // namespace leaderboard
