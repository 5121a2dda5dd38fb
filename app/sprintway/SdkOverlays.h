// Draws what the SDK stand-ins put over the game: a full-screen ad with its countdown and close
// button, the banner strip, the leaderboard.
#pragma once

namespace platform {
class Graphics;
struct WindowMetrics;
}  // namespace platform

namespace sprintway {

void DrawSdkOverlays(platform::Graphics& graphics, const platform::WindowMetrics& metrics);

}  // namespace sprintway
