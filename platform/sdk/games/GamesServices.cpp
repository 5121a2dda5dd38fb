#include "platform/sdk/games/GamesServices.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/sdk/games/LeaderboardTable.h"
#include "platform/sdk/games/SharedLeaderboard.h"

namespace platform {
namespace {

bool active = false;
LocalPlayer player;
std::unique_ptr<LeaderboardTable> table;
std::function<bool(GamesServices::FinishedRun&)> runSource;
std::function<std::string()> roadSource;
long lastRunSent = -1;

// Opened on first use, at the build setting's path or in the data folder; reopened if that changes.
LeaderboardTable* Table() {
    std::filesystem::path file = BuildSettings::GetString(settings::kLeaderboardDatabase);
    if (file.empty()) file = Device::DataFolder() / "leaderboard.db";
    // A table that failed to open is kept too, so calls with the same path get nullptr without
    // another attempt. A changed path or Reset leads to a new one.
    if (!table || table->File() != file) table = std::make_unique<LeaderboardTable>(file);
    return table->Ok() ? table.get() : nullptr;
}

// Posts a result that is already known, so the caller's code never runs inside its own call. An
// empty callback posts nothing.
void Later(std::function<void(bool)> onDone, bool result) {
    if (onDone) MainThread::Post([onDone = std::move(onDone), result] { onDone(result); });
}

}  // namespace

std::string LocalPlayer::Name() const {
    return BuildSettings::GetString(settings::kPlayerName, "Player");
}

void LocalPlayer::SignIn(std::function<void(bool success)> onDone) {
    if (!active) {
        Log::Warning("Games services: sign-in before activation");
        Later(std::move(onDone), false);
        return;
    }
    bool succeeds = BuildSettings::GetBool(settings::kSignInSucceeds, true);
    // The setting was read above, at the time of the call; signedIn_ changes only when this task
    // runs, so IsSignedIn keeps its old value until then. The task holds a raw this, so the player
    // must outlive it.
    MainThread::Post([this, succeeds, onDone = std::move(onDone)] {
        signedIn_ = succeeds;
        if (onDone) onDone(succeeds);
    });
}

void GamesServices::Activate() {
    active = true;
}

bool GamesServices::IsActive() {
    return active;
}

LocalPlayer& GamesServices::Player() {
    return player;
}

void GamesServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                std::function<void(bool success)> onDone) {
    bool ok = false;
    if (!active || !player.IsSignedIn()) {
        Log::Warning("Games services: a score report needs a signed-in player");
    } else if (leaderboardId.empty()) {
        Log::Warning("Games services: a score report without a leaderboard id");
    } else if (LeaderboardTable* t = Table()) {
        ok = t->Report(leaderboardId, player.Id(), player.Name(), score);
    }
    GamesServices::FinishedRun run;
    // The server replays the run to its end: a score it did not end on would be refused.
    bool allowed = active && player.IsSignedIn() && !leaderboardId.empty();
    if (allowed && SharedLeaderboard::Enabled() && runSource && runSource(run) && run.score == score &&
        run.id != lastRunSent) {
        lastRunSent = run.id;
        SharedLeaderboard::Submit(run.road, player.Name(), score, std::move(run.recording));
    }
    Later(std::move(onDone), ok);
}

void GamesServices::ShowLeaderboard(const std::string& leaderboardId) {
    if (!active || !player.IsSignedIn()) {
        Log::Warning("Games services: the leaderboard needs a signed-in player");
        return;
    }
    std::string id =
        leaderboardId.empty() ? BuildSettings::GetString(settings::kLeaderboardId) : leaderboardId;
    LeaderboardTable* t = Table();
    LeaderboardOverlay::Open(id, t ? t->Top(id, LeaderboardOverlay::kRows) : std::vector<LeaderboardRow>{});
    if (SharedLeaderboard::Enabled()) {
        std::string road = roadSource ? roadSource() : "";
        SharedLeaderboard::Open(road.empty() ? "City" : road, player.Name());
    }
}

void GamesServices::SetRunSource(std::function<bool(FinishedRun& run)> source) {
    runSource = std::move(source);
}

void GamesServices::SetRoadSource(std::function<std::string()> source) {
    roadSource = std::move(source);
}

void GamesServices::Reset() {
    active = false;
    player.signedIn_ = false;
    table.reset();
    LeaderboardOverlay::Close();
    SharedLeaderboard::Reset();
    runSource = nullptr;
    roadSource = nullptr;
    lastRunSent = -1;
}

}  // namespace platform
