/*
 * Signs the player in and chains score report and leaderboard through callbacks, so the board
 * opens only after a successful report.
 */
#include "game/flow/Leaderboard.h"

#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/games/GamesServices.h"
#include "platform/store/StoredValues.h"

namespace {

void ReportThenShow() {
    std::string board = platform::BuildSettings::GetString(platform::settings::kLeaderboardId);
    // The callback holds its own copy of the board id, since it may run after this function has
    // returned.
    platform::GamesServices::ReportScore(platform::StoredValues::GetInt("BestScore"), board,
                                         [board](bool ok) {
                                             if (ok) platform::GamesServices::ShowLeaderboard(board);
                                         });
}

}  // namespace

void ShowBestScoreOnLeaderboard() {
    using platform::GamesServices;
    GamesServices::Activate();
    GamesServices::Player().SignIn([](bool) {
        // The sign-in state decides here, not the callback's own result.
        if (GamesServices::Player().IsSignedIn()) ReportThenShow();
    });
    if (GamesServices::Player().IsSignedIn()) ReportThenShow();
}
