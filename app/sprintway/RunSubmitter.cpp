#include "app/sprintway/RunSubmitter.h"

#include "game/flow/Controller.h"
#include "game/state/RunTypes.h"
#include "game/state/StaticParams.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"

namespace sprintway {
namespace {

std::string Road() {
    RunnerLevelType road = Controller::curRunnerLevelType;
    if (road == RunnerLevelType::none) road = Controller::targetRunnerLevelType;
    return road == RunnerLevelType::none ? "" : RunnerLevelTypeName(road);
}

void ReportScore(std::int64_t score) {
    platform::GamesServices::ReportScore(
        score, platform::BuildSettings::GetString(platform::settings::kLeaderboardId), nullptr);
}

}  // namespace

RunSubmitter::~RunSubmitter() {
    if (!session_) return;
    platform::GamesServices::SetRunSource(nullptr);
    platform::GamesServices::SetRoadSource(nullptr);
}

void RunSubmitter::Watch(std::function<std::string()> sessionSoFar) {
    session_ = std::move(sessionSoFar);
    platform::GamesServices::SetRunSource([this](platform::GamesServices::FinishedRun& run) {
        if (!hasRun_) return false;
        run = last_;
        run.recording = session_();
        return true;
    });
    platform::GamesServices::SetRoadSource(Road);
}

void RunSubmitter::FrameEnd() {
    // The moment the trace shows too: a run that was on is over. A continue starts it again, and its
    // end is a game over of its own.
    const bool over = StaticParams::isGameOver;
    if (session_ && over && !wasOver_) {
        last_.id += 1;
        last_.road = Road();
        last_.score = std::int64_t(StaticParams::score);
        hasRun_ = true;
        Report();
    }
    wasOver_ = over;
}

void RunSubmitter::Report() {
    using platform::GamesServices;
    GamesServices::Activate();
    if (GamesServices::Player().IsSignedIn()) {
        ReportScore(last_.score);
        return;
    }
    std::int64_t score = last_.score;
    GamesServices::Player().SignIn([score](bool signedIn) {
        if (signedIn) ReportScore(score);
    });
}

}  // namespace sprintway
