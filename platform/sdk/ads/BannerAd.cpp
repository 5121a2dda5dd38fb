/*
 * Loads a banner and tracks whether it is loaded, hidden or destroyed. It draws nothing itself:
 * Create registers it with the overlay, which reads those flags under the network's state lock.
 * LoadAd settles the outcome at once but delivers it later through the scheduler.
 */
#include "platform/sdk/ads/BannerAd.h"

#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AdScheduler.h"

namespace platform {

std::shared_ptr<BannerAd> BannerAd::Create(std::string unitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerAd> banner(new BannerAd(std::move(unitId), size, position));
    // The weak self-reference can only be set once a shared pointer owns the banner, and LoadAd
    // relies on it.
    banner->self_ = banner;
    std::lock_guard lock(AdNetwork::StateMutex());
    AdOverlay::SetBannerLocked(banner);
    return banner;
}

void BannerAd::LoadAd(const AdRequest& request) {
    AdNetwork::Fill fill = AdNetwork::DecideFill(AdFormat::Banner, unitId_, request);
    // Copied out first because the same call moves fill into the callback, and argument evaluation
    // order isn't fixed.
    double latency = fill.latency;
    // Only a weak reference is captured, so a banner released before the latency has passed raises
    // no event.
    AdNetwork::Scheduler().After(latency, [weak = self_, fill = std::move(fill)] {
        std::shared_ptr<BannerAd> banner = weak.lock();
        if (!banner) return;
        {
            // The lock covers just the flags and is gone before the events are raised, so a
            // handler may call methods that take it.
            std::lock_guard lock(AdNetwork::StateMutex());
            if (banner->destroyed_) return;
            // A failed reload keeps what was on screen, as a live banner does.
            if (!fill.error) {
                banner->loaded_ = true;
                banner->info_ = fill.info;
            }
        }
        if (fill.error)
            banner->OnBannerAdLoadFailed.Raise(*fill.error);
        else
            banner->OnBannerAdLoaded.Raise();
    });
}

void BannerAd::Show() {
    std::lock_guard lock(AdNetwork::StateMutex());
    hidden_ = false;
}

void BannerAd::Hide() {
    std::lock_guard lock(AdNetwork::StateMutex());
    hidden_ = true;
}

void BannerAd::Destroy() {
    std::lock_guard lock(AdNetwork::StateMutex());
    destroyed_ = true;
    // The overlay keeps its reference but reports the banner as not visible from here on.
    loaded_ = false;
}

bool BannerAd::IsLoaded() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return loaded_;
}

bool BannerAd::IsHidden() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return hidden_;
}

bool BannerAd::IsDestroyed() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return destroyed_;
}

std::optional<AdResponseInfo> BannerAd::GetResponseInfo() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return info_;
}

}  // namespace platform
