#include "platform/sdk/ads/AdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AdScheduler.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace platform {
namespace {

struct NetworkState {
    std::mutex mutex;  // configuration and the fill sequence
    AdRequestConfiguration configuration;
    uint64_t requests = 0;
    // Atomic because the worker sets it while other threads may read it without the mutex.
    std::atomic<bool> initialized{false};
};

NetworkState& Network() {
    static NetworkState state;
    return state;
}

// A uniform number in [0, 1) for the n-th request, the same for the same seed.
double Draw(int seed, uint64_t n) {
    // The seed passes through uint32_t so that a negative one is not sign-extended. The steps
    // below mix the bits so that neighbouring request numbers give unrelated draws.
    uint64_t z = uint64_t(uint32_t(seed)) * 0x9E3779B97F4A7C15ull + n * 0xBF58476D1CE4E5B9ull + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, and dividing by 2^53 keeps the result below 1.
    return double(z >> 11) / double(1ull << 53);
}

}  // namespace

AdNetworkSettings AdNetworkSettings::FromBuildSettings() {
    AdNetworkSettings s;
    // The struct's own defaults serve as fallbacks. A fill rate of 1.5 becomes 1, and negative
    // times below become 0.
    s.fillRate = std::clamp(BuildSettings::GetFloat(settings::kAdsFillRate, s.fillRate), 0.0f, 1.0f);
    s.latencySeconds =
        std::max(0.0f, BuildSettings::GetFloat(settings::kAdsLatencySeconds, s.latencySeconds));
    s.offline = BuildSettings::GetBool(settings::kAdsOffline, s.offline);
    s.showFails = BuildSettings::GetBool(settings::kAdsShowFails, s.showFails);
    s.seed = BuildSettings::GetInt(settings::kAdsSeed, s.seed);
    s.interstitialSeconds =
        std::max(0.0f, BuildSettings::GetFloat(settings::kAdsInterstitialSeconds, s.interstitialSeconds));
    s.rewardedSeconds =
        std::max(0.0f, BuildSettings::GetFloat(settings::kAdsRewardedSeconds, s.rewardedSeconds));
    return s;
}

AdScheduler& AdNetwork::Scheduler() {
    static AdScheduler scheduler;
    return scheduler;
}

std::mutex& AdNetwork::StateMutex() {
    static std::mutex mutex;
    return mutex;
}

void AdNetwork::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
    std::lock_guard lock(Network().mutex);
    Network().configuration = configuration;
}

AdRequestConfiguration AdNetwork::GetRequestConfiguration() {
    std::lock_guard lock(Network().mutex);
    return Network().configuration;
}

void AdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    AdNetworkSettings s = AdNetworkSettings::FromBuildSettings();
    Scheduler().After(s.latencySeconds, [onComplete = std::move(onComplete)] {
        // Set before the callback runs, so IsInitialized is already true inside it. An empty
        // callback is allowed.
        Network().initialized = true;
        if (onComplete) onComplete(AdInitStatus{true, "Simulated ad network ready."});
    });
}

bool AdNetwork::IsInitialized() {
    return Network().initialized;
}

void AdNetwork::Advance(double seconds) {
    Scheduler().Advance(seconds);
}

double AdNetwork::Now() {
    return Scheduler().Now();
}

bool AdNetwork::WaitIdle(std::chrono::milliseconds timeout) {
    return Scheduler().WaitIdle(timeout);
}

std::thread::id AdNetwork::WorkerThreadId() {
    return Scheduler().WorkerId();
}

void AdNetwork::Reset() {
    Scheduler().Reset();
    AdOverlay::Reset();
    FullScreenAd::ReportRewardsThrough(nullptr);
    std::lock_guard lock(Network().mutex);
    Network().configuration = {};
    Network().requests = 0;
    Network().initialized = false;
}

AdNetwork::Fill AdNetwork::DecideFill(AdFormat format, const std::string& unitId, const AdRequest& request) {
    AdNetworkSettings s = AdNetworkSettings::FromBuildSettings();
    Fill fill;
    fill.latency = s.latencySeconds;
    uint64_t n;
    AdRequestConfiguration configuration;
    {
        std::lock_guard lock(Network().mutex);
        // Counted before any check, so a request that fails for an empty id or while offline still
        // uses up a number. The draws of later requests then don't depend on why earlier ones
        // failed.
        n = ++Network().requests;
        configuration = Network().configuration;
    }
    if (unitId.empty()) {
        fill.error = AdError{AdError::kInvalidRequest, {}, "Invalid request: the ad unit id is empty."};
    } else if (s.offline) {
        fill.error = AdError{AdError::kNetwork, {}, "Network error: the device is offline."};
    } else if (Draw(s.seed, n) >= s.fillRate) {
        fill.error = AdError{AdError::kNoFill, {}, "No fill: the network has no ad for this request."};
    } else {
        // Only a filled request gets its info; error stays empty, which marks success. The latency
        // set above applies to failures as well.
        fill.info.responseId = "sim-" + std::to_string(n);
        fill.info.unitId = unitId;
        fill.info.format = format;
        fill.info.latencySeconds = s.latencySeconds;
        fill.info.keywords = request.keywords;
        fill.info.childDirected = configuration.childDirectedTreatment == AdTag::Yes;
        fill.info.underAgeOfConsent = configuration.underAgeOfConsent == AdTag::Yes;
    }
    return fill;
}

}  // namespace platform
