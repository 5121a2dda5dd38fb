// The leaderboard that players share, on a server that replays each submitted run before its score
// counts. Finished runs are sent in the background; while the leaderboard screen is open it fetches
// the road's top rows and the player's own entry, and asks now and then after runs still being
// checked. Everything goes through the web requests' hand-off, so no frame ever waits for the
// server; when it cannot be reached the screen falls back to the local table. Frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/games/LeaderboardTable.h"

namespace platform {

struct SharedBoardView {
    std::string road;
    std::string period = "all";  // "all", "day" or "week": whose top the rows are
    bool loaded = false;         // the road's top has arrived at least once since the screen opened
    bool unreachable = false;    // the last request got no answer from the server
    std::vector<LeaderboardRow> rows;
    // The player's own entry: the best accepted score and its rank, if any, and runs being checked.
    bool ownKnown = false;
    bool hasBest = false;
    int ownRank = 0;
    std::int64_t ownBest = 0;
    int pending = 0;
    // The player's last run was refused, and why (the server's sentence).
    bool lastRefused = false;
    std::string refusedReason;
};

class SharedLeaderboard {
  public:
    static constexpr int kRows = 10;
    // How often the open screen asks again while a run is being checked, and how long a submission
    // that could not be sent waits before it is tried again (seconds of real time).
    static constexpr double kPollSeconds = 3;
    static constexpr double kRetrySeconds = 15;

    struct Submission {
        std::string road;
        std::string name;
        std::int64_t score = 0;
        std::string run;
        long id = -1;         // the server's, once it took the run
        std::string status;   // "", "pending", "accepted" or "refused"
        std::string reason;   // why it was refused
        double retryAt = 0;   // when a failed send is tried again
        bool gaveUp = false;  // the server said no for good (bad name, too large)
    };

    // Whether an address is set (the build setting leaderboard.url): otherwise only the local table.
    static bool Enabled();
    // Queues a finished run; it is sent at the next update.
    static void Submit(std::string road, std::string name, std::int64_t score, std::string run);
    // The leaderboard screen opened on this road for this player: fetch what it shows.
    static void Open(std::string road, std::string name);
    // Switches the open screen's top to another period; the player's own entry stays all time.
    static void ShowPeriod(std::string period);
    // Called by the frame loop: sends what is due, takes in what arrived.
    static void Update();
    // At quit, after the last frame: gives runs still being sent up to `seconds` to reach the server,
    // so one that ended just before the player closed the game is not lost. Blocks; frame loop over.
    static void FinishSending(double seconds);
    static const SharedBoardView& View();
    static const std::vector<Submission>& Submissions();
    // Tests: forgets everything, requests still out included.
    static void Reset();
};

}  // namespace platform
