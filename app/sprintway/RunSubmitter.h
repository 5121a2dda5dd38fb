// Hands the games services each finished run of the session: at every game over it reports the
// score, and gives the SDK, when it asks, the session's recording so far and the road, so the shared
// leaderboard's server can replay the run to the same end.
#pragma once

#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/games/GamesServices.h"

namespace platform {
class Engine;
}

namespace sprintway {

class RunSubmitter : public platform::EngineSystem {
  public:
    explicit RunSubmitter(platform::Engine&) {}
    ~RunSubmitter() override;
    RunSubmitter(const RunSubmitter&) = delete;
    RunSubmitter& operator=(const RunSubmitter&) = delete;

    // Starts handing runs over; `sessionSoFar` gives the recording as it stands.
    void Watch(std::function<std::string()> sessionSoFar);
    void FrameEnd() override;

  private:
    void Report();
    std::function<std::string()> session_;
    bool wasOver_ = true;
    bool hasRun_ = false;
    platform::GamesServices::FinishedRun last_;
};

}  // namespace sprintway
