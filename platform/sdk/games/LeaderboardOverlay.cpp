/*
 * Holds the state of one leaderboard screen and closes it after a full press. Open fills the
 * state, and Update then watches the pointer.
 */
#include "platform/sdk/games/LeaderboardOverlay.h"

#include "platform/input/Input.h"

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

void LeaderboardOverlay::Update() {
    if (!state.visible) return;
    if (Input::PointerDown()) pressArmed = true;
    // The release of a press that began before Open finds pressArmed false, so the tap that opened
    // the screen doesn't close it.
    if (Input::PointerUp() && pressArmed) Close();
}

}  // namespace platform
