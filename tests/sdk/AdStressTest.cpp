// Many loads and completions crossing threads while frames run: answers chain more loads from the
// network's thread, another thread loads at the same time, the frame shows and closes ads and changes
// settings. Every answer must reach the frame exactly once. Run under the thread sanitizer too.
#include <atomic>
#include <optional>
#include <thread>

#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// Together these fix how many answers the test waits for: 16 chains of 60 loads plus 1000 side
// loads make 1960. Changing one of them changes the expected total with it.
constexpr int kChains = 16;
constexpr int kChainLength = 60;
constexpr int kSideLoads = 1000;

}  // namespace

class AdStress : public SdkTest {
  protected:
    // Each answer hands itself to the frame, then asks for the next one of its chain.
    void LoadChain(int chain, int step) {
        // The answer can run off the frame thread, so it touches none of the fixture's fields
        // itself; it only posts work and starts the next load. Chain and step are captured by
        // value because LoadChain has returned by the time it runs.
        auto answer = [this, chain, step](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            // The posted lambda holds its own copy of the shared pointer, so the ad stays alive
            // until a frame takes it over.
            MainThread::Post([this, ad, error] {
                ++answered;
                if (ad) {
                    ++filled;
                    latest = ad;
                } else {
                    lastErrorCode = error ? error->code : -1;
                }
            });
            // This sits outside the post, so the next load starts on whichever thread delivered
            // the answer. Step 59 is the last, since 59 + 1 is not below 60, which gives 60 loads
            // per chain.
            if (step + 1 < kChainLength) LoadChain(chain, step + 1);
        };
        // Odd chains load rewarded interstitials and even ones plain interstitials, eight of each.
        // Both share one answer because either pointer converts to the FullScreenAd base.
        if (chain % 2)
            RewardedInterstitialAd::Load("test-rewarded-interstitial-unit", AdRequest().AddKeyword("k"),
                                         answer);
        else
            InterstitialAd::Load("test-interstitial-unit", {}, answer);
    }

    // Frame side only.
    int answered = 0;
    int filled = 0;
    int lastErrorCode = 0;
    std::shared_ptr<FullScreenAd> latest;
};

TEST_F(AdStress, EveryAnswerReachesTheFrameOnceWhileFramesRun) {
    StartEngine();
    BuildSettings::Set("ads.network.latencySeconds", "0.03");
    // A partial fill rate makes both branches of the answer likely: an ad, or an error without
    // one.
    BuildSettings::Set("ads.network.fillRate", "0.7");
    BuildSettings::Set("ads.network.rewardedSeconds", "0.1");
    BuildSettings::Set("ads.network.interstitialSeconds", "0");

    for (int c = 0; c < kChains; ++c)
        LoadChain(c, 0);
    // Counted on the answering thread and read by the frame loop, hence atomic, unlike the fields
    // that only posted work changes.
    std::atomic<int> sideAnswers{0};
    std::thread side([&] {
        for (int i = 0; i < kSideLoads; ++i) {
            InterstitialAd::Load(
                "test-interstitial-unit", {},
                [this, &sideAnswers](std::shared_ptr<InterstitialAd>, std::optional<AdError>) {
                    // This count goes up before the post, so reaching 1000 here doesn't mean the
                    // frame has seen all the answers; the loop therefore waits on answered
                    // instead.
                    ++sideAnswers;
                    MainThread::Post([this] { ++answered; });
                });
            if (i % 16 == 0) std::this_thread::yield();
        }
    });
    auto banner = BannerAd::Create("test-banner-unit", AdSize::Banner(), AdPosition::Bottom);

    const int expected = kChains * kChainLength + kSideLoads;
    bool sideJoined = false;
    // The frame limit turns a lost answer into a failed count rather than an endless loop.
    for (int frame = 0; frame < 20000 && answered < expected; ++frame) {
        Frames(1);
        if (frame % 7 == 0) banner->LoadAd({});
        // Every 50th frame the rate switches while loads are in flight: frames 0, 100 and 200 set
        // 0.4, frames 50 and 150 set 0.7.
        if (frame % 50 == 0) BuildSettings::Set("ads.network.fillRate", frame % 100 ? "0.7" : "0.4");
        if (latest && latest->CanShowAd() && !AdOverlay::FullScreen().visible) {
            // The dynamic cast picks out the rewarded kind. The static cast after it relies on the
            // chains loading just these two types, so a third kind would need its own branch.
            if (auto rewarded = std::dynamic_pointer_cast<RewardedInterstitialAd>(latest))
                rewarded->Show([](AdReward) {});
            else
                std::static_pointer_cast<InterstitialAd>(latest)->Show();
        }
        if (frame % 11 == 0 && AdOverlay::FullScreen().visible) {
            glm::vec2 close = AdOverlay::FullScreen().closeButton.Center();
            Tap(close);
        }
        (void)AdOverlay::Banner();
        if (!sideJoined && sideAnswers == kSideLoads) {
            side.join();
            sideJoined = true;
        }
    }
    // The loop can end before the join inside it happens, and destroying a thread that is still
    // joinable would terminate the process.
    if (!sideJoined) side.join();
    // The loop stops as soon as the count is reached, so these extra frames give a duplicate
    // answer the chance to push it past the expected value.
    Frames(3);
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(sideAnswers, kSideLoads);
    EXPECT_GT(filled, 0);
    // Zero means no empty answer was seen, while -1 would mean an answer brought neither an ad nor
    // an error.
    EXPECT_TRUE(lastErrorCode == 0 || lastErrorCode == AdError::kNoFill) << lastErrorCode;
    EXPECT_TRUE(AdNetwork::WaitIdle());
}
