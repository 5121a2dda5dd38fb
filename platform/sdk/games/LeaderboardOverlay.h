// The leaderboard screen, as a model for the front end to draw over the game: which leaderboard and
// its top rows, and where its panel and parts go. A press (down, then up) anywhere closes it, but on
// the shared board's period tabs, which switch the period. Frame thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdk/games/LeaderboardTable.h"
#include "platform/ui/Rect.h"

namespace platform {

struct LeaderboardOverlayState {
    bool visible = false;
    std::string leaderboardId;
    std::vector<LeaderboardRow> rows;
};

// Screen pixels from the bottom left, for the current screen size.
struct LeaderboardLayout {
    Rect panel;
    float textSize = 0;
    Rect tabs[3];  // all time, today, this week
};

class LeaderboardOverlay {
  public:
    static constexpr int kRows = 10;
    // The periods of the tabs, as the server names them, and their targets for input scripts.
    static constexpr const char* kPeriods[3] = {"all", "day", "week"};
    static constexpr const char* kTabNames[3] = {"LeaderboardAllTime", "LeaderboardToday",
                                                 "LeaderboardThisWeek"};

    static LeaderboardLayout Layout();
    // Where a tab is on screen, while the shared board is up.
    static bool FindTarget(std::string_view name, glm::vec2& centre);

    static const LeaderboardOverlayState& State();
    static void Open(std::string leaderboardId, std::vector<LeaderboardRow> rows);
    static void Close();
    // The frame loop, after input.
    static void Update();
};

}  // namespace platform
