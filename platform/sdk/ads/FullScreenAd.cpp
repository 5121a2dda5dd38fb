#include "platform/sdk/ads/FullScreenAd.h"

#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AdScheduler.h"

namespace platform {
namespace {

FullScreenAd::RewardReporter& Reporter() {
    static FullScreenAd::RewardReporter reporter;
    return reporter;
}

}  // namespace

void FullScreenAd::ReportRewardsThrough(RewardReporter reporter) {
    std::lock_guard lock(AdNetwork::StateMutex());
    Reporter() = std::move(reporter);
}

bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return state_ == State::Loaded && !shown_;
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard lock(AdNetwork::StateMutex());
    return state_ == State::Destroyed;
}

void FullScreenAd::Destroy() {
    std::lock_guard lock(AdNetwork::StateMutex());
    // Just a showing ad can be in the overlay, so in other states there is nothing to take down.
    if (state_ == State::Showing) AdOverlay::ForgetLocked(this);
    state_ = State::Destroyed;
    onReward_ = nullptr;
}

void FullScreenAd::RaiseLater(std::function<void(FullScreenAd&)> raise) {
    // The network holds the ad until its event has been raised, whatever the game does with it.
    std::shared_ptr<FullScreenAd> self = self_.lock();
    if (!self) return;
    // A zero delay makes it due at once, yet it still runs on the worker. Queuing under the state
    // lock can't deadlock with the scheduler, which doesn't hold its own mutex while running work.
    AdNetwork::Scheduler().After(0, [self = std::move(self), raise = std::move(raise)] { raise(*self); });
}

void FullScreenAd::ShowWithReward(std::function<void(AdReward)> onReward) {
    AdNetworkSettings settings = AdNetworkSettings::FromBuildSettings();
    std::optional<AdError> error;
    RewardReporter reporter;
    {
        std::lock_guard lock(AdNetwork::StateMutex());
        if (state_ == State::Destroyed) {
            error = AdError{AdError::kDestroyed, {}, "The ad has been destroyed."};
        } else if (shown_) {
            error = AdError{AdError::kAlreadyShown, {}, "The ad has already been shown."};
        } else if (settings.showFails) {
            error = AdError{AdError::kShowFailed, {}, "The ad could not open its full-screen content."};
        } else {
            bool rewarded = info_.format == AdFormat::RewardedInterstitial;
            float seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
            if (AdOverlay::OpenLocked(self_.lock(), seconds, rewarded)) {
                state_ = State::Showing;
                shown_ = true;
                if (rewarded && Reporter())
                    reporter = Reporter();
                else
                    onReward_ = std::move(onReward);
            } else
                error = AdError{AdError::kAnotherAdShowing, {}, "Another full-screen ad is showing."};
        }
    }
    if (reporter) reporter(std::move(onReward));
    if (!error) return;
    RaiseLater([error = *error](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Raise(error); });
}

void FullScreenAd::CountdownEndedLocked() {
    // An interstitial has no reward callback, so it stops here and its countdown merely unlocks
    // the close button.
    if (rewardPaid_ || !onReward_ || state_ != State::Showing) return;
    rewardPaid_ = true;
    std::shared_ptr<FullScreenAd> self = self_.lock();
    if (!self) return;
    // Capturing the ad keeps it alive until the reward callback has run.
    AdNetwork::Scheduler().After(0, [self, pay = std::move(onReward_)] { pay(AdReward{"reward", 1}); });
    onReward_ = nullptr;
}

void FullScreenAd::ClosedLocked() {
    if (state_ != State::Showing) return;
    state_ = State::Closed;
    // Closing before the countdown ends drops the unpaid reward; after it, the callback has
    // already moved into the queue.
    onReward_ = nullptr;
    RaiseLater([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Raise(); });
}

void FullScreenAd::LoadAs(AdFormat format, const std::string& unitId, const AdRequest& request, Made make,
                          Loaded onLoaded) {
    AdNetwork::Fill fill = AdNetwork::DecideFill(format, unitId, request);
    double latency = fill.latency;
    AdNetwork::Scheduler().After(latency, [fill = std::move(fill), make, onLoaded = std::move(onLoaded)] {
        if (fill.error) {
            if (onLoaded) onLoaded(nullptr, fill.error);
            return;
        }
        std::shared_ptr<FullScreenAd> ad = make(fill.info);
        // Must come before the callback, which may show the ad straight away: without it the
        // overlay would be given null and refuse.
        ad->self_ = ad;
        if (onLoaded) onLoaded(std::move(ad), std::nullopt);
    });
}

}  // namespace platform
