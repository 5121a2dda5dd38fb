#include "platform/sdk/ads/RewardedInterstitialAd.h"

namespace platform {

void RewardedInterstitialAd::Load(const std::string& unitId, const AdRequest& request,
                                  LoadCallback onLoaded) {
    LoadAs(
        AdFormat::RewardedInterstitial, unitId, request,
        [](AdResponseInfo info) -> std::shared_ptr<FullScreenAd> {
            return std::shared_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(std::move(info)));
        },
        [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            if (onLoaded)
                onLoaded(std::static_pointer_cast<RewardedInterstitialAd>(std::move(ad)), std::move(error));
        });
}

void RewardedInterstitialAd::Show(std::function<void(AdReward reward)> onReward) {
    // A reward callback is what tells the overlay to pay; an empty one still shows the ad.
    if (!onReward) onReward = [](AdReward) {};
    ShowWithReward(std::move(onReward));
}

}  // namespace platform
