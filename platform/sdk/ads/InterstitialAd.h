// A full-screen ad shown between screens. Its close button works once its countdown has run out.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/FullScreenAd.h"

namespace platform {

class InterstitialAd : public FullScreenAd {
  public:
    // Exactly one of the two arguments is set. Runs on the ad network's worker thread.
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

    void Show();

  private:
    explicit InterstitialAd(AdResponseInfo info) : FullScreenAd(std::move(info)) {}
};

}  // namespace platform
