#include "app/sprintway/SdkOverlays.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/lang/Language.h"
#include "game/lang/TextMessage.h"
#include "platform/frontend/Graphics.h"
#include "platform/frontend/UiDrawer.h"
#include "platform/frontend/WindowMetrics.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/games/GamesServices.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/sdk/games/SharedLeaderboard.h"

namespace sprintway {
namespace {

using platform::Color;
using platform::PixelRect;

PixelRect Pixels(const platform::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Measures at the same size it draws with, then starts half the width to the left: text 200 wide
// around 640 starts at 540.
void Centered(platform::UiDrawer& ui, const std::string& text, float cx, float baseline, float size,
              Color color) {
    float width = ui.GetFont().MeasureLine(text, size);
    ui.DrawText(text, cx - width / 2, baseline, size, color);
}

void FullScreenAd(platform::UiDrawer& ui, const platform::FullScreenAdOverlay& ad, float w, float h) {
    ui.DrawRect({0, 0, w, h}, Color(0.05f, 0.06f, 0.09f, 0.96f));
    const bool rewarded = ad.format == platform::AdFormat::RewardedInterstitial;
    // Six percent of the height, but at least 24: a 720 pixel window gives 43.2, while a 300 pixel
    // one would give 18 and gets 24.
    float title = std::max(24.0f, h * 0.06f);
    Centered(ui, rewarded ? "Rewarded ad" : "Advertisement", w / 2, h * 0.62f, title, Color::White());
    std::string status;
    // Rounded up, so 4.2 seconds left shows as 5 and the text does not reach 0 while time remains.
    int left = int(std::ceil(ad.secondsLeft));
    // A rewarded ad reports on the reward and other formats on the close button, so the two texts
    // follow different flags.
    if (rewarded)
        status = ad.rewardEarned ? "Reward earned - close to continue" : fmt::format("Reward in {} s", left);
    else
        status = ad.closeAvailable ? "You can close the ad" : fmt::format("Close in {} s", left);
    Centered(ui, status, w / 2, h * 0.5f, title * 0.6f, Color(0.8f, 0.86f, 0.95f, 1));
    Centered(ui, ad.unitId, w / 2, h * 0.42f, title * 0.4f, Color(0.55f, 0.6f, 0.7f, 1));
    // The countdown as a bar across the bottom.
    float done = ad.durationSeconds > 0 ? 1 - ad.secondsLeft / ad.durationSeconds : 1;
    ui.DrawRect({w * 0.2f, h * 0.3f, w * 0.6f, 8}, Color(1, 1, 1, 0.15f));
    // The bar fills as time runs out: with 12 of 30 seconds left, done is 1 - 0.4 = 0.6. The clamp
    // keeps the fill inside its track, and a duration of 0 counts as finished, which avoids the
    // division.
    ui.DrawRect({w * 0.2f, h * 0.3f, w * 0.6f * std::clamp(done, 0.0f, 1.0f), 8}, Color(0.35f, 0.75f, 1, 1));
    // The rectangle comes from the overlay's state, not from the layout here. The X is drawn from
    // the start and only brightens once closing is allowed.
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

// The size at which a line fits `width`, from `size` down.
float Fit(platform::UiDrawer& ui, const std::string& text, float size, float width) {
    float measured = ui.GetFont().MeasureLine(text, size);
    return measured > width ? size * width / measured : size;
}

void FittedCentred(platform::UiDrawer& ui, const std::string& text, float cx, float baseline, float size,
                   float width, Color color) {
    Centered(ui, text, cx, baseline, Fit(ui, text, size, width), color);
}

std::string RoadName(const std::string& road) {
    if (road == "Village") return Language::Translate(TextMessage::roadVillage);
    if (road == "Hutor") return Language::Translate(TextMessage::roadHutor);
    return Language::Translate(TextMessage::roadCity);
}

const Color kAccent(1, 0.706f, 0, 1);          // #FFB400
const Color kMuted(0.478f, 0.529f, 0.58f, 1);  // #7A8794
const Color kRank(0.7f, 0.8f, 1, 1);

// One row: rank, name (cut to the room left), score on the right.
void Row(platform::UiDrawer& ui, const PixelRect& panel, float y, float size, const std::string& rank,
         const std::string& name, const std::string& score, Color nameColor) {
    ui.DrawText(rank, panel.x + size, y, size, kRank);
    float scoreWidth = ui.GetFont().MeasureLine(score, size);
    float room = panel.width - size * 5 - scoreWidth;
    ui.DrawText(name, panel.x + size * 3.2f, y, Fit(ui, name, size, room), nameColor);
    ui.DrawText(score, panel.Right() - size - scoreWidth, y, size, Color(1, 0.85f, 0.3f, 1));
}

void Leaderboard(platform::UiDrawer& ui, const platform::LeaderboardOverlayState& board, float w, float h) {
    ui.DrawRect({0, 0, w, h}, Color(0, 0, 0, 0.6f));
    const platform::LeaderboardLayout layout = platform::LeaderboardOverlay::Layout();
    const PixelRect panel = Pixels(layout.panel);
    ui.DrawRoundedRect(panel, 16, Color(0.118f, 0.165f, 0.22f, 0.97f));  // #1E2A38
    const float size = layout.textSize;
    const float inner = panel.width - size * 2;
    float y = panel.Top() - size * 1.9f;
    const std::string title = Language::Translate(TextMessage::boardTitle);
    const float titleSize = Fit(ui, title, size * 1.35f, inner);
    ui.DrawRun(title, w / 2 - ui.GetFont().MeasureLine(title, titleSize) / 2, y, titleSize, Color::White(),
               true);

    const bool shared = platform::SharedLeaderboard::Enabled();
    const platform::SharedBoardView& view = platform::SharedLeaderboard::View();
    const std::string me = platform::GamesServices::Player().Name();
    const bool offline = shared && view.unreachable;
    const std::vector<platform::LeaderboardRow>& rows = shared && !offline ? view.rows : board.rows;
    if (shared) {
        y -= size * 1.5f;
        Centered(ui, RoadName(view.road), w / 2, y, size, kAccent);
        const TextMessage labels[3] = {TextMessage::boardAllTime, TextMessage::boardToday,
                                       TextMessage::boardThisWeek};
        for (int i = 0; i < 3 && !offline; ++i) {
            const PixelRect tab = Pixels(layout.tabs[i]);
            const bool on = view.period == platform::LeaderboardOverlay::kPeriods[i];
            ui.DrawRoundedRect({tab.x + 3, tab.y, tab.width - 6, tab.height}, tab.height * 0.3f,
                               on ? Color(1, 0.706f, 0, 0.9f) : Color(1, 1, 1, 0.08f));
            std::string label = Language::Translate(labels[i]);
            float labelSize = Fit(ui, label, size * 0.8f, tab.width - size);
            Centered(ui, label, tab.x + tab.width / 2, tab.y + (tab.height - labelSize * 0.7f) / 2, labelSize,
                     on ? Color(0.118f, 0.165f, 0.22f, 1) : Color(0.85f, 0.88f, 0.93f, 1));
        }
        if (!offline) y = layout.tabs[0].y;
    }
    if (offline) {
        y -= size * 1.4f;
        FittedCentred(ui, Language::Translate(TextMessage::boardOffline), w / 2, y, size * 0.8f, inner,
                      Color(1, 0.6f, 0.45f, 1));
    }
    y -= size * 1.9f;
    if (shared && !offline && !view.loaded) {
        Centered(ui, Language::Translate(TextMessage::boardLoading), w / 2, y, size, kMuted);
    } else if (rows.empty()) {
        Centered(ui, Language::Translate(TextMessage::boardEmpty), w / 2, y, size, kMuted);
    }
    for (const auto& row : rows) {
        const bool mine = row.playerName == me;
        if (mine)
            ui.DrawRoundedRect({panel.x + size * 0.5f, y - size * 0.45f, panel.width - size, size * 1.45f}, 6,
                               Color(1, 0.706f, 0, 0.16f));
        Row(ui, panel, y, size, fmt::format("{}.", row.rank), row.playerName, std::to_string(row.score),
            mine ? kAccent : Color::White());
        y -= size * 1.4f;
    }

    // The player's own entry, kept apart at the bottom of the panel.
    if (shared && !offline && view.ownKnown) {
        float own = panel.y + size * 3.6f;
        ui.DrawRect({panel.x + size, own + size * 1.5f, panel.width - size * 2, 2}, Color(1, 1, 1, 0.15f));
        std::string you = Language::Translate(TextMessage::boardYou);
        if (view.hasBest)
            Row(ui, panel, own, size, view.ownRank > 0 ? fmt::format("{}.", view.ownRank) : "",
                you + " · " + me, std::to_string(view.ownBest), kAccent);
        else
            Row(ui, panel, own, size, "", you + " · " + me, "", kAccent);
        std::string status;
        Color statusColor = kMuted;
        if (view.pending > 0) {
            status = Language::Translate(TextMessage::boardChecking);
            statusColor = Color(0.55f, 0.85f, 1, 1);
        } else if (view.lastRefused) {
            status = Language::Translate(TextMessage::boardRefused);
            statusColor = Color(1, 0.6f, 0.45f, 1);
        } else if (!view.hasBest) {
            status = Language::Translate(TextMessage::boardNoRank);
        }
        if (!status.empty())
            FittedCentred(ui, status, w / 2, own - size * 1.15f, size * 0.8f, inner, statusColor);
    }
    FittedCentred(ui, Language::Translate(TextMessage::boardTapToClose), w / 2, panel.y + size * 0.9f,
                  size * 0.75f, inner, Color(0.6f, 0.65f, 0.75f, 1));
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
    // Later drawing covers earlier drawing, so the full-screen ad comes last and lies over the
    // banner and the leaderboard.
    if (banner.visible) Banner(ui, banner);
    if (board.visible) Leaderboard(ui, board, w, h);
    if (ad.visible) FullScreenAd(ui, ad, w, h);
    ui.End();
}

}  // namespace sprintway
