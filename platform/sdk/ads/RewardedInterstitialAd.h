// A full-screen ad that pays a reward once its countdown has run out; closing it earlier pays nothing.
// Its close button works from the start.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/FullScreenAd.h"

namespace platform {

class RewardedInterstitialAd : public FullScreenAd {
  public:
    // Exactly one of the two arguments is set. Runs on the ad network's worker thread.
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

    // The reward callback runs at most once, on the worker thread.
    void Show(std::function<void(AdReward reward)> onReward);

  private:
    explicit RewardedInterstitialAd(AdResponseInfo info) : FullScreenAd(std::move(info)) {}
};

}  // namespace platform
