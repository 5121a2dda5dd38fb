// What the ads put over the game, as models for the front end to draw: the full-screen ad being shown
// (its countdown and close button) and the banner strip. The frame loop runs the countdown and the
// close button from the pointer (SdkFrame); game input pauses while a full-screen ad is up.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/ui/Rect.h"

namespace platform {

class FullScreenAd;
class BannerAd;

struct FullScreenAdOverlay {
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string responseId;  // which ad
    float durationSeconds = 0;
    float secondsLeft = 0;
    bool closeAvailable = false;  // the close button answers presses
    bool rewardEarned = false;
    Rect closeButton;  // screen pixels
};

struct BannerOverlay {
    bool visible = false;
    std::string unitId;
    Rect rect;  // screen pixels
};

class AdOverlay {
  public:
    // The close button is drawn over the scene, not in it: this is the object name scripts click it by.
    static constexpr const char* kCloseButtonName = "AdCloseButton";
    // The centre of the overlay's object of that name while it is on screen; false otherwise.
    static bool FindTarget(std::string_view name, glm::vec2& centre);

    static FullScreenAdOverlay FullScreen();
    static BannerOverlay Banner();
    // The close button for the current screen size: a square in the top-right corner.
    static Rect CloseButtonRect();
    static Rect BannerRect(AdSize size, AdPosition position);

    // The frame loop, after input: the countdown in real seconds, then the close button (pressed and
    // released inside it).
    static void Update(float realSeconds);
    static void Reset();

    // The ads call these with the network's state lock held.
    static bool OpenLocked(std::shared_ptr<FullScreenAd> ad, float seconds, bool closeFromStart);
    static void ForgetLocked(const FullScreenAd* ad);
    static void SetBannerLocked(std::weak_ptr<BannerAd> banner);
};

// True while a full-screen ad covers the game: the game's own input waits.
bool AdOverlayBlocksInput();

}  // namespace platform
