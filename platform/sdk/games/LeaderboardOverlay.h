// The leaderboard screen, as a model for the front end to draw over the game: which leaderboard and
// its top rows. A press (down, then up) anywhere closes it. Frame thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/games/LeaderboardTable.h"

namespace platform {

struct LeaderboardOverlayState {
    bool visible = false;
    std::string leaderboardId;
    std::vector<LeaderboardRow> rows;
};

class LeaderboardOverlay {
  public:
    static constexpr int kRows = 10;

    static const LeaderboardOverlayState& State();
    static void Open(std::string leaderboardId, std::vector<LeaderboardRow> rows);
    static void Close();
    // The frame loop, after input.
    static void Update();
};

}  // namespace platform
