/*
 * Gives the shared full-screen loading and showing the interstitial's own type.
 */
#include "platform/sdk/ads/InterstitialAd.h"

namespace platform {

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) {
    LoadAs(
        AdFormat::Interstitial, unitId, request,
        [](AdResponseInfo info) -> std::shared_ptr<FullScreenAd> {
            return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(info)));
        },
        [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            // The downcast holds because the factory above builds this type; on failure the null
            // pointer passes through unchanged.
            if (onLoaded) onLoaded(std::static_pointer_cast<InterstitialAd>(std::move(ad)), std::move(error));
        });
}

void InterstitialAd::Show() {
    // No callback means no reward when the countdown ends.
    ShowWithReward(nullptr);
}

}  // namespace platform
