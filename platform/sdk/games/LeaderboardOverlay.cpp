#include "platform/sdk/games/LeaderboardOverlay.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/sdk/games/SharedLeaderboard.h"

namespace platform {
namespace {

LeaderboardOverlayState state;
bool pressArmed = false;  // a press went down while the screen was up

}  // namespace

const LeaderboardOverlayState& LeaderboardOverlay::State() {
    return state;
}

void LeaderboardOverlay::Open(std::string leaderboardId, std::vector<LeaderboardRow> rows) {
    state.visible = true;
    state.leaderboardId = std::move(leaderboardId);
    state.rows = std::move(rows);
    pressArmed = false;
}

void LeaderboardOverlay::Close() {
    state = {};
    pressArmed = false;
}

LeaderboardLayout LeaderboardOverlay::Layout() {
    const float w = float(Device::ScreenWidth()), h = float(Device::ScreenHeight());
    LeaderboardLayout l;
    const float width = std::min(w * 0.9f, std::max(w * 0.5f, h * 0.95f));
    l.panel = {(w - width) / 2, h * 0.06f, width, h * 0.88f};
    l.textSize = std::max(14.0f, h * 0.032f);
    // A row of three under the title and the road, wide enough for the longest label at 0.8 size.
    const float tabWidth = (width - l.textSize * 2) / 3, tabHeight = l.textSize * 2.1f;
    const float top = l.panel.YMax() - l.textSize * 4.9f;
    for (int i = 0; i < 3; ++i)
        l.tabs[i] = {l.panel.x + l.textSize + tabWidth * float(i), top - tabHeight, tabWidth, tabHeight};
    return l;
}

bool LeaderboardOverlay::FindTarget(std::string_view name, glm::vec2& centre) {
    if (!state.visible || !SharedLeaderboard::Enabled() || SharedLeaderboard::View().unreachable)
        return false;
    LeaderboardLayout l = Layout();
    for (int i = 0; i < 3; ++i)
        if (name == kTabNames[i]) {
            centre = l.tabs[i].Center();
            return true;
        }
    return false;
}

void LeaderboardOverlay::Update() {
    if (!state.visible) return;
    if (Input::PointerDown()) pressArmed = true;
    if (!Input::PointerUp() || !pressArmed) return;
    pressArmed = false;
    if (SharedLeaderboard::Enabled() && !SharedLeaderboard::View().unreachable) {
        LeaderboardLayout l = Layout();
        for (int i = 0; i < 3; ++i)
            if (l.tabs[i].Contains(Input::PointerPosition())) {
                SharedLeaderboard::ShowPeriod(kPeriods[i]);
                return;
            }
    }
    Close();
}

}  // namespace platform
