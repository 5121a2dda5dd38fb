// Ad loads: fill, latency and errors from the settings, answered on the worker thread, reaching frame
// code only through the hand-off; the banner strip.
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AdScheduler.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// One row: the network settings for a load and the outcome expected from them. The same callback
// serves both formats, so rows differ in data alone.
struct LoadCase {
    const char* what;
    bool rewarded;
    std::string unit;
    const char* fillRate;
    const char* offline;
    int errorCode;  // -1: the ad fills
    const char* errorText;
};

}  // namespace

class AdLoad : public SdkTest {};

// Each row follows one load through three stages: not yet due, answered on the worker, and
// delivered to the frame. The 0.5 s latency is crossed in two steps of 0.25 s so that the moment
// before it falls due can be checked too.
TEST_F(AdLoad, AnswersOnTheWorkerWhenDueAndReachesTheFrameOnlyThroughTheHandOff) {
    const LoadCase cases[] = {
        {"interstitial fills", false, "test-interstitial-unit", "1", "false", -1, ""},
        {"rewarded fills", true, "test-rewarded-interstitial-unit", "1", "false", -1, ""},
        {"offline", false, "test-interstitial-unit", "1", "true", AdError::kNetwork, "offline"},
        {"offline rewarded", true, "test-rewarded-interstitial-unit", "1", "true", AdError::kNetwork,
         "offline"},
        {"no fill", false, "test-interstitial-unit", "0", "false", AdError::kNoFill, "No fill"},
        {"no unit id", true, "", "1", "false", AdError::kInvalidRequest, "unit id"},
    };
    // Kept to prove below that the callback ran on some other thread.
    const std::thread::id testThread = std::this_thread::get_id();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        AdNetwork::Reset();
        BuildSettings::Set("ads.network.latencySeconds", "0.5");
        BuildSettings::Set("ads.network.fillRate", c.fillRate);
        BuildSettings::Set("ads.network.offline", c.offline);

        // Atomic because the worker writes it while the test thread reads it.
        std::atomic<bool> answered{false};
        std::thread::id answeredOn;
        // What the frame side sees: written only by work posted to the hand-off.
        bool delivered = false;
        // The base type takes either format, which lets one callback be passed to both Load
        // functions.
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        auto onLoaded = [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
            answeredOn = std::this_thread::get_id();
            // The ad and the error are copied into the posted work because the callback's
            // parameters are gone by the time Drain runs it. The rest is captured by reference and
            // lives until the end of the row.
            MainThread::Post([&, a, e] {
                delivered = true;
                ad = a;
                error = e;
            });
            // Stored last. A test thread that sees true also sees answeredOn, and the delivery is
            // already queued, so the Drain below will find it.
            answered = true;
        };
        AdRequest request;
        request.AddKeyword("endless-runner");
        if (c.rewarded)
            RewardedInterstitialAd::Load(c.unit, request, onLoaded);
        else
            InterstitialAd::Load(c.unit, request, onLoaded);

        AdNetwork::Advance(0.25);
        // Waiting for the worker gives the check below its meaning: an early answer would have had
        // its chance to arrive.
        ASSERT_TRUE(AdNetwork::WaitIdle());
        EXPECT_FALSE(answered) << "latency is simulated time: not due yet";

        // The total is now 0.5 s, exactly the latency, and a load is due at that point, not just
        // after it.
        AdNetwork::Advance(0.25);
        ASSERT_TRUE(AdNetwork::WaitIdle());
        ASSERT_TRUE(answered);
        EXPECT_NE(answeredOn, testThread);
        EXPECT_EQ(answeredOn, AdNetwork::WorkerThreadId());
        EXPECT_FALSE(delivered) << "nothing reaches the frame before the hand-off is drained";

        // Runs the posted work on this thread, so delivered, ad and error need no lock.
        MainThread::Drain();
        ASSERT_TRUE(delivered);
        if (c.errorCode < 0) {
            ASSERT_TRUE(ad);
            EXPECT_FALSE(error);
            EXPECT_TRUE(ad->CanShowAd());
            EXPECT_EQ(ad->Format(), c.rewarded ? AdFormat::RewardedInterstitial : AdFormat::Interstitial);
            // The response text has to carry both the unit id and the keyword, which shows that
            // the request reached the network whole.
            std::string info = ad->GetResponseInfo().ToString();
            EXPECT_NE(info.find(c.unit), std::string::npos) << info;
            EXPECT_NE(info.find("endless-runner"), std::string::npos) << info;
        } else {
            EXPECT_FALSE(ad);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, c.errorCode);
            // Matched as a fragment, so the rest of the message may change freely.
            EXPECT_NE(error->ToString().find(c.errorText), std::string::npos) << error->ToString();
        }
    }
}

TEST_F(AdLoad, FillRateDecidesASeededRepeatableShareOfLoads) {
    BuildSettings::Set("ads.network.latencySeconds", "0");
    BuildSettings::Set("ads.network.fillRate", "0.5");
    // Plays 40 loads from a fresh Reset and returns a string with x for a fill and a dot for none.
    // The Reset is what makes two runs comparable: without it the second would carry on where the
    // first stopped.
    auto run = [] {
        AdNetwork::Reset();
        std::string pattern;
        std::mutex m;
        for (int i = 0; i < 40; ++i) {
            InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
                std::lock_guard lock(m);
                pattern += ad ? 'x' : '.';
            });
            // Waiting after each load keeps the answers in the order of the requests, and makes
            // sure the last one is in before the pattern is returned. With zero latency no Advance
            // is needed.
            EXPECT_TRUE(AdNetwork::WaitIdle());
        }
        return pattern;
    };
    std::string first = run();
    EXPECT_EQ(first, run()) << "the same seed gives the same fills";
    long filled = std::count(first.begin(), first.end(), 'x');
    // Half of 40 is 20; the wide band from 9 to 31 accepts an uneven seed but catches a rate that
    // is ignored or treated as all or nothing.
    EXPECT_GT(filled, 8) << first;
    EXPECT_LT(filled, 32) << first;
}

TEST_F(AdLoad, RequestConfigurationTagsTravelWithTheRequests) {
    BuildSettings::Set("ads.network.latencySeconds", "0");
    // Set before the load, whose response is then expected to carry both tags.
    AdNetwork::SetRequestConfiguration({AdTag::Yes, AdTag::Yes});
    EXPECT_EQ(AdNetwork::GetRequestConfiguration(), (AdRequestConfiguration{AdTag::Yes, AdTag::Yes}));
    std::optional<AdResponseInfo> info;
    std::atomic<bool> initialised{false};
    AdNetwork::Initialize([&](const AdInitStatus& status) { initialised = status.ready; });
    InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
        info = ad->GetResponseInfo();
    });
    // Covers the initialisation and the load together; info is a plain optional, so it is read
    // after the worker has finished.
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(AdNetwork::IsInitialized());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->childDirected);
    EXPECT_TRUE(info->underAgeOfConsent);
}

TEST_F(AdLoad, BannerIsAStripAtTheBottomOnceLoadedUntilHiddenOrDestroyed) {
    StartEngine();
    BuildSettings::Set("ads.network.latencySeconds", "0.5");
    auto banner = BannerAd::Create("test-banner-unit", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd({});
    // Show comes before the load has finished and is remembered: the strip appears later without a
    // second call.
    banner->Show();
    Frames(1);
    EXPECT_FALSE(AdOverlay::Banner().visible) << "nothing to show before it has loaded";
    Seconds(0.5f);
    // A 320 x 50 banner at density 2 is 640 x 100 pixels, and centring it on a 1280 px wide screen
    // leaves 320 on either side. The rect's y of 0 is the bottom edge.
    BannerOverlay strip = AdOverlay::Banner();
    ASSERT_TRUE(strip.visible);
    EXPECT_EQ(strip.unitId, "test-banner-unit");
    // 720 px tall: a density of 2 on the 360-unit short side.
    EXPECT_EQ(strip.rect, Rect(320, 0, 640, 100));
    EXPECT_FALSE(AdOverlayBlocksInput()) << "the banner never pauses the game";

    // Hide keeps the loaded ad, so the next Show brings it back without loading; both take effect
    // with no frame in between.
    banner->Hide();
    EXPECT_FALSE(AdOverlay::Banner().visible);
    banner->Show();
    EXPECT_TRUE(AdOverlay::Banner().visible);
    banner->Destroy();
    EXPECT_FALSE(AdOverlay::Banner().visible);

    BuildSettings::Set("ads.network.offline", "true");
    auto offline = BannerAd::Create("test-banner-unit", AdSize::Banner(), AdPosition::Bottom);
    std::atomic<int> failures{0};
    // Adds 1 for a network error and 0 for another code, so the count of 1 below checks the code
    // as well as the number of events.
    offline->OnBannerAdLoadFailed += [&](const AdError& e) { failures += e.code == AdError::kNetwork; };
    offline->LoadAd({});
    Seconds(1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(AdOverlay::Banner().visible);
}

TEST_F(AdLoad, FramesWakeTheWorkerOnlyWhenSomethingFallsDue) {
    BuildSettings::Set("ads.network.latencySeconds", "1");
    BuildSettings::Set("ads.network.fillRate", "1");
    StartEngine();
    AdScheduler& scheduler = AdNetwork::Scheduler();
    Frames(60);
    // Baseline taken after 60 frames, so wakes from starting up are not counted against the frames
    // that follow.
    const uint64_t idle = scheduler.Wakeups();
    Frames(60);
    EXPECT_EQ(scheduler.Wakeups(), idle) << "frames with nothing due wake nobody";

    std::atomic<bool> answered{false};
    InterstitialAd::Load("unit", {},
                         [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { answered = true; });
    Seconds(0.9f);
    EXPECT_FALSE(answered);
    EXPECT_EQ(scheduler.Wakeups(), idle) << "a load that is not due yet wakes nobody either";
    // 0.9 + 0.2 = 1.1 s passes the 1 s latency, and the answer costs exactly one wake.
    Seconds(0.2f);
    EXPECT_TRUE(answered);
    EXPECT_EQ(scheduler.Wakeups(), idle + 1);
    // Once it has answered, the load leaves nothing behind that would wake the worker again.
    Frames(60);
    EXPECT_EQ(scheduler.Wakeups(), idle + 1);
}
