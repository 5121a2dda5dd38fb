// Which game over a run is judged by, on small traces of the shape the game writes.
#include "app/leaderboard/Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One trace line a frame: whether the game is over, and the score.
std::string Trace(const std::vector<std::pair<bool, double>>& frames) {
    std::string out;
    int n = 0;
    for (auto [over, score] : frames)
        out += "{\"frame\":" + std::to_string(++n) + ",\"isGameOver\":" + (over ? "true" : "false") +
               ",\"score\":" + std::to_string(score) + "}\n";
    return out;
}

TEST(JudgeTrace, TakesTheScoreShownWhenTheLastRunsGameOverBegan) {
    using Kind = leaderboard::Verdict::Kind;
    struct Case {
        const char* what;
        std::string trace;
        int64_t claimed;
        Kind kind;
        const char* reason;
    } cases[] = {
        {"one run", Trace({{true, 0}, {false, 5.5}, {false, 12.9}, {true, 12.9}, {true, 12.9}}), 12,
         Kind::Accepted, ""},
        {"a score cut, not rounded", Trace({{true, 0}, {false, 12.9}, {true, 12.9}}), 13, Kind::Refused,
         "score of 12, not 13"},
        // A video continued the run: its later death is the one that counts.
        {"continued", Trace({{true, 0}, {false, 8}, {true, 8}, {false, 9}, {false, 20}, {true, 20}}), 20,
         Kind::Accepted, ""},
        {"the first death claimed", Trace({{true, 0}, {false, 8}, {true, 8}, {false, 9}, {true, 20}}), 8,
         Kind::Refused, "score of 20, not 8"},
        // Played again after a death: the session ends in a run, not a game over.
        {"a second run under way", Trace({{true, 0}, {false, 8}, {true, 8}, {false, 0.2}}), 8, Kind::Refused,
         "did not end in a game over"},
        {"never played", Trace({{true, 0}, {true, 0}}), 0, Kind::Refused, "did not end in a game over"},
        {"empty", "", 0, Kind::Refused, "did not end in a game over"},
        {"not JSON", "{\"frame\":1,\n", 0, Kind::Refused, "could not be read"},
        {"no score", "{\"isGameOver\":false}\n{\"isGameOver\":true}\n", 0, Kind::Refused,
         "could not be read"},
        {"a flag of another type", "{\"isGameOver\":\"yes\",\"score\":1}\n", 1, Kind::Refused,
         "could not be read"},
    };
    for (const Case& c : cases) {
        const leaderboard::Verdict verdict = leaderboard::JudgeTrace(c.trace, c.claimed);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.reason;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
    }
}

}  // namespace
