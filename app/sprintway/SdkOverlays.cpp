#include "app/sprintway/SdkOverlays.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/frontend/Graphics.h"
#include "platform/frontend/UiDrawer.h"
#include "platform/frontend/WindowMetrics.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/games/LeaderboardOverlay.h"

namespace sprintway {
namespace {

using platform::Color;
using platform::PixelRect;

PixelRect Pixels(const platform::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

void Centered(platform::UiDrawer& ui, const std::string& text, float cx, float baseline, float size,
              Color color) {
    float width = ui.GetFont().MeasureLine(text, size);
    ui.DrawText(text, cx - width / 2, baseline, size, color);
}

void FullScreenAd(platform::UiDrawer& ui, const platform::FullScreenAdOverlay& ad, float w, float h) {
    ui.DrawRect({0, 0, w, h}, Color(0.05f, 0.06f, 0.09f, 0.96f));
    const bool rewarded = ad.format == platform::AdFormat::RewardedInterstitial;
    float title = std::max(24.0f, h * 0.06f);
    Centered(ui, rewarded ? "Rewarded ad" : "Advertisement", w / 2, h * 0.62f, title, Color::White());
    std::string status;
    int left = int(std::ceil(ad.secondsLeft));
    if (rewarded)
        status = ad.rewardEarned ? "Reward earned - close to continue" : fmt::format("Reward in {} s", left);
    else
        status = ad.closeAvailable ? "You can close the ad" : fmt::format("Close in {} s", left);
    Centered(ui, status, w / 2, h * 0.5f, title * 0.6f, Color(0.8f, 0.86f, 0.95f, 1));
    Centered(ui, ad.unitId, w / 2, h * 0.42f, title * 0.4f, Color(0.55f, 0.6f, 0.7f, 1));
    // The countdown as a bar across the bottom.
    float done = ad.durationSeconds > 0 ? 1 - ad.secondsLeft / ad.durationSeconds : 1;
    ui.DrawRect({w * 0.2f, h * 0.3f, w * 0.6f, 8}, Color(1, 1, 1, 0.15f));
    ui.DrawRect({w * 0.2f, h * 0.3f, w * 0.6f * std::clamp(done, 0.0f, 1.0f), 8}, Color(0.35f, 0.75f, 1, 1));
    PixelRect close = Pixels(ad.closeButton);
    Color closeColor = ad.closeAvailable ? Color(1, 1, 1, 0.9f) : Color(1, 1, 1, 0.3f);
    ui.DrawRoundedRect(close, close.width * 0.2f, Color(1, 1, 1, 0.12f));
    Centered(ui, "X", close.x + close.width / 2, close.y + close.height * 0.3f, close.height * 0.6f,
             closeColor);
}

void Banner(platform::UiDrawer& ui, const platform::BannerOverlay& banner) {
    PixelRect r = Pixels(banner.rect);
    ui.DrawRect(r, Color(0.97f, 0.97f, 0.97f, 1));
    ui.DrawRect({r.x, r.Top() - 2, r.width, 2}, Color(0.8f, 0.8f, 0.8f, 1));
    Centered(ui, "Ad · " + banner.unitId, r.x + r.width / 2, r.y + r.height * 0.35f, r.height * 0.4f,
             Color(0.3f, 0.3f, 0.3f, 1));
}

void Leaderboard(platform::UiDrawer& ui, const platform::LeaderboardOverlayState& board, float w, float h) {
    ui.DrawRect({0, 0, w, h}, Color(0, 0, 0, 0.6f));
    PixelRect panel{w * 0.25f, h * 0.1f, w * 0.5f, h * 0.8f};
    ui.DrawRoundedRect(panel, 16, Color(0.12f, 0.16f, 0.24f, 0.98f));
    float size = std::max(16.0f, h * 0.035f);
    Centered(ui, "Best scores", w / 2, panel.Top() - size * 1.6f, size * 1.3f, Color::White());
    float y = panel.Top() - size * 3.4f;
    for (const auto& row : board.rows) {
        ui.DrawText(fmt::format("{}.", row.rank), panel.x + size, y, size, Color(0.7f, 0.8f, 1, 1));
        ui.DrawText(row.playerName, panel.x + size * 3, y, size, Color::White());
        std::string score = std::to_string(row.score);
        float sw = ui.GetFont().MeasureLine(score, size);
        ui.DrawText(score, panel.Right() - size - sw, y, size, Color(1, 0.85f, 0.3f, 1));
        y -= size * 1.5f;
    }
    if (board.rows.empty()) Centered(ui, "No scores yet", w / 2, y, size, Color(0.7f, 0.7f, 0.7f, 1));
    Centered(ui, "Tap to close", w / 2, panel.y + size, size * 0.8f, Color(0.6f, 0.65f, 0.75f, 1));
}

}  // namespace

void DrawSdkOverlays(platform::Graphics& graphics, const platform::WindowMetrics& m) {
    platform::FullScreenAdOverlay ad = platform::AdOverlay::FullScreen();
    platform::BannerOverlay banner = platform::AdOverlay::Banner();
    const platform::LeaderboardOverlayState& board = platform::LeaderboardOverlay::State();
    if (!ad.visible && !banner.visible && !board.visible) return;
    platform::UiDrawer& ui = graphics.Ui();
    const float w = float(m.pixelWidth), h = float(m.pixelHeight);
    ui.Begin(m.pixelWidth, m.pixelHeight);
    if (banner.visible) Banner(ui, banner);
    if (board.visible) Leaderboard(ui, board, w, h);
    if (ad.visible) FullScreenAd(ui, ad, w, h);
    ui.End();
}

}  // namespace sprintway
