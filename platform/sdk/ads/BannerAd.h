// A banner: a strip of the standard size at the top or bottom of the screen, shown over the game
// once it has loaded and until it is hidden or destroyed. The overlay shows the newest banner; its
// events arrive on the ad network's worker thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/AdEvent.h"
#include "platform/sdk/ads/AdTypes.h"

namespace platform {

class BannerAd {
  public:
    static std::shared_ptr<BannerAd> Create(std::string unitId, AdSize size, AdPosition position);
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& UnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    bool IsLoaded() const;
    bool IsHidden() const;
    bool IsDestroyed() const;
    std::optional<AdResponseInfo> GetResponseInfo() const;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<const AdError&> OnBannerAdLoadFailed;

  private:
    friend class AdOverlay;
    BannerAd(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}

    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    std::weak_ptr<BannerAd> self_;
    // Guarded by the network's state lock.
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
    std::optional<AdResponseInfo> info_;
};

}  // namespace platform
