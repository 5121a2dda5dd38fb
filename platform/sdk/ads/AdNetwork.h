// The advertising SDK's entry point, simulated: the request configuration, initialisation, and the
// network that decides each load's fill, latency and error from the build settings. Its clock is
// simulated time that the frame loop (SdkFrame) or a test advances; callbacks arrive on its worker
// thread, never on the frame thread, so game code hands them to the frame loop itself.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdk/ads/AdTypes.h"

namespace platform {

class AdScheduler;

// What the network reads from the build settings at each request.
struct AdNetworkSettings {
    float fillRate = 1;             // share of loads that get an ad, 0 .. 1
    float latencySeconds = 0.5f;    // simulated seconds from a request to its answer
    bool offline = false;           // every load fails with a network error
    bool showFails = false;         // every show fails to open
    int seed = 1;                   // fill decisions repeat for the same seed
    float interstitialSeconds = 3;  // before an interstitial's close button works
    float rewardedSeconds = 10;     // a rewarded ad's countdown to its reward
    static AdNetworkSettings FromBuildSettings();
};

class AdNetwork {
  public:
    static void SetRequestConfiguration(const AdRequestConfiguration& configuration);
    static AdRequestConfiguration GetRequestConfiguration();
    // The completion arrives on the worker thread once the network answers.
    static void Initialize(std::function<void(const AdInitStatus&)> onComplete);
    static bool IsInitialized();

    // Simulated time.
    static void Advance(double seconds);
    static double Now();
    // Blocks until every callback due by now has run (the frame loop calls it at the end of a frame).
    static bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    static std::thread::id WorkerThreadId();
    // Tests: settles the worker, drops pending callbacks, closes the overlays, forgets the banner,
    // the configuration and the fill sequence.
    static void Reset();

    // Used by the ad types.
    struct Fill {
        std::optional<AdError> error;
        AdResponseInfo info;
        double latency = 0;
    };
    static Fill DecideFill(AdFormat format, const std::string& unitId, const AdRequest& request);
    static AdScheduler& Scheduler();
    // Guards the state of every ad object and of the overlays; never held while a callback runs.
    static std::mutex& StateMutex();
};

}  // namespace platform
