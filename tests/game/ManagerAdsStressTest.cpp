// Thousands of rewarded shows while the ad network answers on its own thread at random moments and a
// second thread plays a badly behaved network, reporting closes and failures out of turn: every show
// that earned its reward pays exactly once, on the frame loop, and no other show pays. Run under the
// thread sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "game/ads/ManagerAds.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

constexpr int kShows = 2000;

enum class Ending {
    RewardThenClose,  // the player waits for the reward, then closes
    CloseEarly,       // the player closes before the countdown has run out
    RewardNoClose,    // the reward comes, the ad is never closed: the next game over drops it
    ShowFails,        // the ad cannot open
    StrayClose,       // the network reports a close out of turn, at a random moment of the show
    kCount
};

// A second thread that, when asked, raises a closed or failed event on an ad after a random spin,
// as a network that reports out of turn would.
class UnrulyNetwork {
  public:
    explicit UnrulyNetwork(uint32_t seed) : rng_(seed), thread_([this] { Run(); }) {}
    ~UnrulyNetwork() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        thread_.join();
    }
    void Report(std::shared_ptr<RewardedInterstitialAd> ad, bool asFailure) {
        std::lock_guard lock(mutex_);
        reports_.emplace_back(std::move(ad), asFailure);
    }
    int Raised() const { return raised_; }
    // Waits until every report so far has been raised: on a busy machine the thread may lag far behind.
    void Drain() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (reports_.empty() && !busy_) return;
            }
            std::this_thread::yield();
        }
    }

  private:
    void Run() {
        for (;;) {
            std::shared_ptr<RewardedInterstitialAd> ad;
            bool failure = false;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                if (!reports_.empty()) {
                    std::tie(ad, failure) = reports_.front();
                    reports_.pop_front();
                    busy_ = true;
                }
            }
            if (!ad) {
                std::this_thread::yield();
                continue;
            }
            for (int spin = std::uniform_int_distribution<int>(0, 400)(rng_); spin > 0; --spin)
                std::this_thread::yield();
            if (failure)
                ad->OnAdFullScreenContentFailed.Raise(AdError{AdError::kInternal, {}, "out of turn"});
            else
                ad->OnAdFullScreenContentClosed.Raise();
            ++raised_;
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
    }

    std::mt19937 rng_;  // this thread's own
    std::mutex mutex_;
    std::deque<std::pair<std::shared_ptr<RewardedInterstitialAd>, bool>> reports_;
    bool stop_ = false;
    bool busy_ = false;  // a report taken off the queue and not yet raised
    std::atomic<int> raised_{0};
    std::thread thread_;  // last: it starts once the rest is built
};

}  // namespace

TEST(ManagerAdsStress, EveryRewardedShowPaysExactlyOnceWhateverTheOrderOfCallbacksAndFrames) {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    options.settings = {{"ads.network.latencySeconds", "0.02"},
                        {"ads.network.rewardedSeconds", "0.1"},
                        {"ads.network.fillRate", "0.8"}};
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Empty"));

    int rewards = 0, offThread = 0;
    ManagerAds::OnUserEarnedReward.Connect([&] {
        ++rewards;
        offThread += !MainThread::IsFrameThread();
    });

    std::mt19937 rng(7);
    UnrulyNetwork unruly(11);
    std::set<std::string> earned;  // the shows whose countdown ran out while they were up
    int shows = 0, stuck = 0;
    int endings[int(Ending::kCount)] = {};

    auto ads = [] { return ManagerAds::Instance.Get(); };
    // The countdown of the ad on screen has run out: its reward is owed.
    auto noteEarned = [&] {
        FullScreenAdOverlay up = AdOverlay::FullScreen();
        if (up.visible && up.rewardEarned) earned.insert(up.responseId);
    };
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Step();
            noteEarned();
        }
    };

    for (int show = 0; show < kShows; ++show) {
        // Answers come back at a different moment every time.
        std::string latency = std::to_string(std::uniform_real_distribution<float>(0, 0.06f)(rng));
        BuildSettings::Set("ads.network.latencySeconds", latency);
        // The game-over request, again after a load that got no ad.
        bool ready = false;
        for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
            ads()->LoadRewardedInterstitialAd();
            ready = game.StepUntil(
                [&] { return ads()->_rewardedInterstitialAd && ads()->_rewardedInterstitialAd->CanShowAd(); },
                10);
        }
        if (!ready) {
            ++stuck;
            continue;
        }
        auto ending = Ending(std::uniform_int_distribution<int>(0, int(Ending::kCount) - 1)(rng));
        ++endings[int(ending)];
        std::shared_ptr<RewardedInterstitialAd> ad = ads()->_rewardedInterstitialAd;

        if (ending == Ending::ShowFails) BuildSettings::Set("ads.network.showFails", "true");
        ads()->ShowRewardedInterstitialAd();
        BuildSettings::Set("ads.network.showFails", "false");
        ++shows;

        switch (ending) {
            case Ending::RewardThenClose:
                game.StepUntil([&] { return AdOverlay::FullScreen().rewardEarned; }, 60);
                noteEarned();
                step(std::uniform_int_distribution<int>(0, 3)(rng));
                if (AdOverlay::FullScreen().visible) game.Tap(AdOverlay::FullScreen().closeButton.Center());
                break;
            case Ending::CloseEarly:
                if (AdOverlay::FullScreen().visible) game.Tap(AdOverlay::FullScreen().closeButton.Center());
                break;
            case Ending::RewardNoClose:
                game.StepUntil([&] { return AdOverlay::FullScreen().rewardEarned; }, 60);
                noteEarned();
                ads()->LoadRewardedInterstitialAd();  // the next game over
                break;
            case Ending::ShowFails:
                break;
            case Ending::StrayClose:
                unruly.Report(ad, std::uniform_int_distribution<int>(0, 1)(rng) == 1);
                break;
            case Ending::kCount:
                break;
        }
        // Whatever is still up, or still on its way, settles here, seen frame by frame.
        for (int i = 0; i < 30 && AdOverlay::FullScreen().visible; ++i) {
            step(1);
            if (AdOverlay::FullScreen().rewardEarned) game.Tap(AdOverlay::FullScreen().closeButton.Center());
        }
        step(2);
        ASSERT_EQ(rewards, int(earned.size())) << "show " << show << ", ending " << int(ending);
    }
    unruly.Drain();
    step(10);

    EXPECT_EQ(rewards, int(earned.size()));
    EXPECT_EQ(offThread, 0);
    EXPECT_GT(shows, kShows * 9 / 10);
    EXPECT_LT(stuck, kShows / 10);
    for (int e = 0; e < int(Ending::kCount); ++e)
        EXPECT_GT(endings[e], kShows / 10) << "ending " << e;
    EXPECT_GT(rewards, kShows / 5);
    EXPECT_GT(unruly.Raised(), 0);
}
