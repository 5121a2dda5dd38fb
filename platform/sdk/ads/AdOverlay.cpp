#include "platform/sdk/ads/AdOverlay.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace platform {
namespace {

// Guarded by the network's state lock.
struct OverlayState {
    std::shared_ptr<FullScreenAd> ad;
    float duration = 0;
    float left = 0;
    bool closeFromStart = false;
    bool countdownOver = false;
    bool pressArmed = false;  // the press went down on the close button
    std::weak_ptr<BannerAd> banner;
};

OverlayState& State() {
    static OverlayState state;
    return state;
}

// Ad sizes are density-independent: a phone-like density from the shorter side of the screen.
float Density() {
    // The shorter side counts as 360 units, with a floor of 1: a 1080x1920 screen gives 3, and a
    // 320-pixel-wide one gives 1 rather than 0.89.
    return std::max(1.0f, float(std::min(Device::ScreenWidth(), Device::ScreenHeight())) / 360.0f);
}

}  // namespace

Rect AdOverlay::CloseButtonRect() {
    float w = float(Device::ScreenWidth()), h = float(Device::ScreenHeight());
    float side = std::max(24.0f, 0.09f * std::min(w, h));
    // On a 1080x1920 screen the side is 97.2 and the margin 34.02, so the square starts at
    // (948.78, 1788.78). The 24-pixel floor takes over once the shorter side is below about 267
    // pixels.
    float margin = side * 0.35f;
    return {w - margin - side, h - margin - side, side, side};
}

bool AdOverlay::FindTarget(std::string_view name, glm::vec2& centre) {
    if (name != kCloseButtonName) return false;
    FullScreenAdOverlay ad = FullScreen();
    if (!ad.visible) return false;
    centre = ad.closeButton.Center();
    return true;
}

Rect AdOverlay::BannerRect(AdSize size, AdPosition position) {
    float w = float(size.width) * Density(), h = float(size.height) * Density();
    float x = (float(Device::ScreenWidth()) - w) * 0.5f;
    // The y axis points up, so the bottom banner sits at 0. At 1080x1920 a 320x50 banner becomes
    // 960x150 at x = 60, with y = 1770 for the top position.
    float y = position == AdPosition::Bottom ? 0.0f : float(Device::ScreenHeight()) - h;
    return {x, y, w, h};
}

FullScreenAdOverlay AdOverlay::FullScreen() {
    std::lock_guard lock(AdNetwork::StateMutex());
    const OverlayState& s = State();
    FullScreenAdOverlay out;
    if (!s.ad) return out;
    AdResponseInfo info = s.ad->GetResponseInfo();
    out.visible = true;
    out.format = info.format;
    out.unitId = info.unitId;
    out.responseId = info.responseId;
    out.durationSeconds = s.duration;
    out.secondsLeft = s.left;
    out.closeAvailable = s.closeFromStart || s.countdownOver;
    out.rewardEarned = info.format == AdFormat::RewardedInterstitial && s.countdownOver;
    out.closeButton = CloseButtonRect();
    return out;
}

BannerOverlay AdOverlay::Banner() {
    std::lock_guard lock(AdNetwork::StateMutex());
    BannerOverlay out;
    // The weak reference means a banner the game has let go of simply stops being reported;
    // drawing never keeps it alive.
    std::shared_ptr<BannerAd> banner = State().banner.lock();
    if (!banner) return out;
    out.unitId = banner->unitId_;
    out.rect = BannerRect(banner->size_, banner->position_);
    out.visible = banner->loaded_ && !banner->hidden_ && !banner->destroyed_;
    return out;
}

void AdOverlay::Update(float realSeconds) {
    std::lock_guard lock(AdNetwork::StateMutex());
    OverlayState& s = State();
    if (!s.ad) return;
    if (!s.countdownOver) {
        // A negative frame time counts as zero, so the countdown can't run backwards, and the
        // remainder stops at zero.
        s.left = std::max(0.0f, s.left - std::max(0.0f, realSeconds));
        if (s.left <= 0) {
            // Set once per opening, so the ad hears about the end a single time. This comes before
            // the close button is handled: a release in the very frame the countdown ends still
            // queues the reward ahead of the closed event.
            s.countdownOver = true;
            s.ad->CountdownEndedLocked();
        }
    }
    Rect close = CloseButtonRect();
    // Every new press decides afresh, so one that starts elsewhere and slides onto the button
    // doesn't close the ad.
    if (Input::PointerDown()) s.pressArmed = close.Contains(Input::PointerPosition());
    if (Input::PointerUp()) {
        bool inside = s.pressArmed && close.Contains(Input::PointerPosition());
        s.pressArmed = false;
        // Availability is tested on release, so a press begun during an interstitial's countdown
        // closes it if let go after the end.
        if (inside && (s.closeFromStart || s.countdownOver)) {
            // The ad must be told before the reference is dropped: the event it queues holds it
            // from then on.
            s.ad->ClosedLocked();
            s.ad.reset();
        }
    }
}

void AdOverlay::Reset() {
    std::lock_guard lock(AdNetwork::StateMutex());
    State() = OverlayState{};
}

bool AdOverlay::OpenLocked(std::shared_ptr<FullScreenAd> ad, float seconds, bool closeFromStart) {
    OverlayState& s = State();
    // One full-screen ad at a time: a second is refused, not queued, and the first stays
    // untouched.
    if (s.ad || !ad) return false;
    s.ad = std::move(ad);
    s.duration = s.left = seconds;
    s.closeFromStart = closeFromStart;
    s.countdownOver = false;
    s.pressArmed = false;
    return true;
}

void AdOverlay::ForgetLocked(const FullScreenAd* ad) {
    OverlayState& s = State();
    // Compared by identity, so an ad can only take down itself, never another that has since
    // opened.
    if (s.ad.get() == ad) s.ad.reset();
}

void AdOverlay::SetBannerLocked(std::weak_ptr<BannerAd> banner) {
    State().banner = std::move(banner);
}

bool AdOverlayBlocksInput() {
    std::lock_guard lock(AdNetwork::StateMutex());
    return State().ad != nullptr;
}

}  // namespace platform
