#include "platform/sdk/SdkFrame.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/sdk/games/SharedLeaderboard.h"

namespace platform {

void SdkFrame::FrameBegin() {
    float dt = Time::UnscaledDeltaTime();
    AdNetwork::Advance(dt);
    AdOverlay::Update(dt);
    LeaderboardOverlay::Update();
    SharedLeaderboard::Update();
    // Nothing under a full-screen ad or the leaderboard hears the player this frame.
    if (SdkOverlayBlocksInput()) Input::Swallow();
}

void SdkFrame::FrameEnd() {
    // Bounded: a callback that never returns must not hang the game.
    if (!AdNetwork::WaitIdle(std::chrono::seconds(5)))
        Log::Warning("Ad network: callbacks still running at the end of the frame");
}

bool SdkOverlayBlocksInput() {
    return AdOverlayBlocksInput() || LeaderboardOverlay::State().visible;
}

}  // namespace platform
