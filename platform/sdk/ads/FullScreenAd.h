// What the interstitial and the rewarded interstitial share: a filled ad that can be shown once as a
// full-screen overlay, its response information, and its closed and failed-to-open events. Events and
// rewards arrive on the ad network's worker thread. Held through std::shared_ptr: the network keeps an
// ad alive until its last callback has run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ads/AdEvent.h"
#include "platform/sdk/ads/AdTypes.h"

namespace platform {

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat Format() const { return info_.format; }
    const std::string& UnitId() const { return info_.unitId; }
    AdResponseInfo GetResponseInfo() const { return info_; }
    // Loaded, never shown, not destroyed.
    bool CanShowAd() const;
    // Closes the overlay if it is showing (without the closed event); no event or reward follows.
    void Destroy();
    bool IsDestroyed() const;

    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<const AdError&> OnAdFullScreenContentFailed;

    // Tests: a network of their own that reports rewards its way (twice, late, from any thread) gets
    // each rewarded show's reward callback here, and the countdown then pays nothing. Reset() clears it.
    using RewardReporter = std::function<void(std::function<void(AdReward)> reward)>;
    static void ReportRewardsThrough(RewardReporter reporter);

  protected:
    explicit FullScreenAd(AdResponseInfo info) : info_(std::move(info)) {}
    // Opens the overlay, or raises the failed-to-open event when it can't.
    void ShowWithReward(std::function<void(AdReward)> onReward);

    using Made = std::shared_ptr<FullScreenAd> (*)(AdResponseInfo info);
    using Loaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
    static void LoadAs(AdFormat format, const std::string& unitId, const AdRequest& request, Made make,
                       Loaded onLoaded);

  private:
    friend class AdOverlay;
    enum class State { Loaded, Showing, Closed, Destroyed };

    // Called by the overlay with the network's state lock held.
    void CountdownEndedLocked();
    void ClosedLocked();
    void RaiseLater(std::function<void(FullScreenAd&)> raise);

    const AdResponseInfo info_;
    std::weak_ptr<FullScreenAd> self_;
    State state_ = State::Loaded;
    bool shown_ = false;
    bool rewardPaid_ = false;
    std::function<void(AdReward)> onReward_;
};

}  // namespace platform
