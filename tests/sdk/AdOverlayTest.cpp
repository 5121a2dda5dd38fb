// Full-screen ads on screen: the countdown, the close button under the pointer, the reward, and what
// follows a close, driven by frames and input as a player would.
#include <atomic>
#include <optional>
#include <thread>

#include "platform/core/Objects.h"
#include "platform/input/InputScript.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// Game-side tallies, touched only by work posted to the hand-off.
struct Tally {
    int rewards = 0;
    int closed = 0;
    int failed = 0;
    std::string lastError;
    AdReward reward;
    // The latest interstitial delivered; each reload replaces it.
    std::shared_ptr<InterstitialAd> interstitial;
};

}  // namespace

// Fixture that plays the game's part: it loads ads, listens to their events and counts what
// arrives. Ad callbacks may run on the network's thread, so they post their counting to the frame,
// and a test has to run frames before it reads the tally.
class AdOverlayTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        StartEngine();
        BuildSettings::Set("ads.network.latencySeconds", "0.5");
        // The waits in the tests are chosen around these lengths: a rewarded ad pays after 2 s, an
        // interstitial can be closed after 1 s.
        BuildSettings::Set("ads.network.rewardedSeconds", "2");
        BuildSettings::Set("ads.network.interstitialSeconds", "1");
    }

    // Loads through the frame loop, as the game does, and watches the ad's events.
    std::shared_ptr<RewardedInterstitialAd> LoadRewarded() {
        std::shared_ptr<RewardedInterstitialAd> held;
        RewardedInterstitialAd::Load("test-rewarded-interstitial-unit", {},
                                     [&](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError>) {
                                         // The copied pointer keeps the ad alive between the
                                         // callback and the frame that runs the posted work.
                                         MainThread::Post([&held, ad] { held = ad; });
                                     });
        // Stops as soon as the ad is in; the limit of 120 frames turns a load that never fills
        // into a null result, which callers assert on.
        for (int i = 0; i < 120 && !held; ++i)
            Frames(1);
        if (held) Watch(*held);
        return held;
    }
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentClosed += [this] { MainThread::Post([this] { ++tally.closed; }); };
        ad.OnAdFullScreenContentFailed += [this](const AdError& e) {
            // The text is made now because e is a reference that need not outlive the event.
            MainThread::Post([this, text = e.ToString()] {
                ++tally.failed;
                tally.lastError = text;
            });
        };
    }
    void ShowRewarded(RewardedInterstitialAd& ad) {
        ad.Show([this](AdReward r) {
            // Noted outside the posted work: inside it, this would be the frame's thread, not the
            // one that raised the reward.
            rewardThread = std::this_thread::get_id();
            MainThread::Post([this, r] {
                ++tally.rewards;
                tally.reward = r;
            });
        });
    }
    // The closed handler counts, then loads the next one from the network's thread, as the game's
    // manager does.
    void LoadInterstitialLikeTheGame() {
        // Each ad that loads gets a handler that calls this method again when it closes, so one
        // call keeps a chain of ads going. A load that doesn't fill ends the chain.
        InterstitialAd::Load(
            "test-interstitial-unit", {}, [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
                if (!ad) return;
                ad->OnAdFullScreenContentClosed += [this] { MainThread::Post([this] { ++tally.closed; }); };
                ad->OnAdFullScreenContentClosed += [this] { LoadInterstitialLikeTheGame(); };
                MainThread::Post([this, ad] { tally.interstitial = ad; });
            });
    }
    glm::vec2 CloseButton() const { return AdOverlay::CloseButtonRect().Center(); }

    Tally tally;
    std::thread::id rewardThread;
};

TEST_F(AdOverlayTest, NothingUnderAFullScreenAdHearsThePointer) {
    SceneObject* canvas = Objects::Create("Canvas");
    canvas->AddBehaviour<Canvas>();
    SceneObject* under = Objects::Create("Under", canvas);
    // Stretched over the canvas, so the button lies under the middle of the screen and under the
    // ad's close button too.
    UIRect::Of(*under).Stretch();
    under->AddBehaviour<Image>();
    int clicks = 0;
    under->AddBehaviour<Button>()->onClick.Connect([&] { ++clicks; });
    glm::vec2 middle(640, 360);
    // Tapped once with no ad up, or the unchanged count later could just mean that the button
    // never worked.
    Tap(middle);
    ASSERT_EQ(clicks, 1) << "the button works while no ad is up";

    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ShowRewarded(*ad);
    Frames(1);
    Tap(middle);
    Input::QueueKeyTap(Key::Escape);
    // Queued input is taken up by a frame, so the key is checked after one has run.
    Frames(1);
    EXPECT_FALSE(Input::KeyPressed(Key::Escape)) << "keys are the ad's too";
    EXPECT_EQ(clicks, 1) << "the ad covers the button";
    Tap(CloseButton());
    Frames(1);
    Tap(middle);
    // Two, not three: the tap that closed the ad also landed over the button and was not passed
    // down to it.
    EXPECT_EQ(clicks, 2) << "and the button hears the player again once it is closed";
}

TEST_F(AdOverlayTest, AScriptClosesTheAdByItsCloseButtonsName) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("3 click AdCloseButton\n", error)) << error;
    script.SetTargetFinder(AdOverlay::FindTarget);
    glm::vec2 centre;
    EXPECT_FALSE(AdOverlay::FindTarget(AdOverlay::kCloseButtonName, centre)) << "no ad, no button";

    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ShowRewarded(*ad);
    Seconds(2.1f);  // past the countdown: the button answers
    ASSERT_TRUE(AdOverlay::FullScreen().visible);
    ASSERT_TRUE(AdOverlay::FindTarget(AdOverlay::kCloseButtonName, centre));
    EXPECT_EQ(centre, AdOverlay::CloseButtonRect().Center());
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        script.Feed(frame);
        ASSERT_EQ(script.Error(), "");
        Frames(1);
    }
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
    EXPECT_EQ(tally.closed, 1);
}

TEST_F(AdOverlayTest, RewardedAdWatchedToTheEndPaysExactlyOnce) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->CanShowAd());
    ShowRewarded(*ad);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    Seconds(1);
    FullScreenAdOverlay shown = AdOverlay::FullScreen();
    ASSERT_TRUE(shown.visible);
    EXPECT_EQ(shown.format, AdFormat::RewardedInterstitial);
    EXPECT_EQ(shown.responseId, ad->GetResponseInfo().responseId);
    // One of the 2 s has gone. The tolerance leaves room for whole frames not adding up to exactly
    // a second.
    EXPECT_NEAR(shown.secondsLeft, 1.0f, 0.05f);
    // A rewarded ad can be closed during its countdown, at the price of the reward; an
    // interstitial can't.
    EXPECT_TRUE(shown.closeAvailable);
    EXPECT_EQ(shown.closeButton, AdOverlay::CloseButtonRect());
    EXPECT_TRUE(AdOverlayBlocksInput());
    EXPECT_EQ(tally.rewards, 0);

    // 2.1 s in all, just past the end of the countdown.
    Seconds(1.1f);
    EXPECT_EQ(tally.rewards, 1);
    EXPECT_EQ(tally.reward.amount, 1);
    EXPECT_FALSE(tally.reward.type.empty());
    EXPECT_NE(rewardThread, std::this_thread::get_id()) << "rewards arrive on the network's thread";
    EXPECT_TRUE(AdOverlay::FullScreen().rewardEarned);
    EXPECT_TRUE(AdOverlay::FullScreen().visible) << "the player still closes it";

    // The ad stays up well past its end and is then closed; neither may pay a second time.
    Seconds(2);
    Tap(CloseButton());
    Frames(1);
    EXPECT_EQ(tally.rewards, 1);
    EXPECT_EQ(tally.closed, 1);
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
    EXPECT_FALSE(AdOverlayBlocksInput());
}

// Guards against countdown or reward state left over from the first ad, which would make the
// second pay early or not at all.
TEST_F(AdOverlayTest, ASecondRewardedAdCountsDownAgainAndPaysAgain) {
    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE(watched);
        auto ad = LoadRewarded();
        ASSERT_TRUE(ad);
        ShowRewarded(*ad);
        Frames(1);
        FullScreenAdOverlay shown = AdOverlay::FullScreen();
        ASSERT_TRUE(shown.visible);
        EXPECT_GT(shown.secondsLeft, 1.9f) << "the countdown starts from the top";
        EXPECT_FALSE(shown.rewardEarned);
        Seconds(1);
        // One second into the second ad the total is still 1, the first ad's reward.
        EXPECT_EQ(tally.rewards, watched - 1) << "nothing before its own countdown ends";
        Seconds(1.1f);
        EXPECT_EQ(tally.rewards, watched);
        Tap(CloseButton());
        Frames(1);
        EXPECT_FALSE(AdOverlay::FullScreen().visible);
    }
    EXPECT_EQ(tally.closed, 2);
}

TEST_F(AdOverlayTest, RewardedAdClosedEarlyPaysNothing) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ShowRewarded(*ad);
    Seconds(0.5f);

    Tap({640, 360});                         // away from the close button
    // Press and release are queued separately with a frame between them, so the release is judged
    // at its own position. A close needs both on the button.
    Input::QueuePointerDown(CloseButton());  // pressed on it, released away: no close
    Frames(1);
    Input::QueuePointerUp({640, 360});
    Frames(2);
    EXPECT_TRUE(AdOverlay::FullScreen().visible);

    Tap(CloseButton());
    Frames(1);
    EXPECT_EQ(tally.closed, 1);
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
    // 3.5 s after the show, past the 2 s countdown: closing has to stop it, not just hide the ad.
    Seconds(3);
    EXPECT_EQ(tally.rewards, 0);
}

TEST_F(AdOverlayTest, ClosedInterstitialLoadsAgainFromItsClosedEvent) {
    LoadInterstitialLikeTheGame();
    // 0.6 s covers the 0.5 s latency and the frame that delivers the ad to the tally.
    Seconds(0.6f);
    std::shared_ptr<InterstitialAd> first = tally.interstitial;
    ASSERT_TRUE(first);
    first->Show();

    Seconds(0.5f);
    // Halfway through the 1 s countdown, so this tap must be ignored, and must not be kept and
    // acted on later.
    Tap(CloseButton());
    EXPECT_TRUE(AdOverlay::FullScreen().visible) << "the close button waits for the countdown";
    EXPECT_FALSE(AdOverlay::FullScreen().closeAvailable);
    Seconds(0.6f);
    EXPECT_TRUE(AdOverlay::FullScreen().closeAvailable);
    Tap(CloseButton());
    Frames(1);
    EXPECT_EQ(tally.closed, 1);
    EXPECT_FALSE(AdOverlay::FullScreen().visible);

    // Nothing here asks for a load: the closed event has started one, and this wait lets it
    // arrive.
    Seconds(0.6f);
    std::shared_ptr<InterstitialAd> second = tally.interstitial;
    ASSERT_TRUE(second);
    // first still owns the old ad, so a new one can't have been given the same address and the
    // comparison holds.
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->CanShowAd());
    second->Show();
    Frames(1);
    // Both ads are of one format, so the response id is what tells which of them is on screen.
    EXPECT_EQ(AdOverlay::FullScreen().responseId, second->GetResponseInfo().responseId);
}

TEST_F(AdOverlayTest, AShowThatCannotOpenRaisesFailedToOpenOnTheWorker) {
    struct Case {
        const char* what;
        const char* expected;
    };
    const Case cases[] = {
        {"shown before", "already been shown"},
        {"destroyed", "destroyed"},
        {"another ad on screen", "Another full-screen ad"},
        {"the network refuses", "could not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts afresh. The third leaves its other ad unclosed, which would otherwise
        // give the fourth the wrong reason for failing.
        AdNetwork::Reset();
        tally = {};
        BuildSettings::Set("ads.network.showFails", "false");
        auto ad = LoadRewarded();
        ASSERT_TRUE(ad);
        std::string what = c.what;
        std::shared_ptr<RewardedInterstitialAd> other;
        if (what == "shown before") {
            ShowRewarded(*ad);
            // Closed at once, so the screen is free and having been shown is the one reason left
            // to refuse. Closing early also keeps its reward at 0.
            Tap(CloseButton());
        } else if (what == "destroyed") {
            ad->Destroy();
            EXPECT_TRUE(ad->IsDestroyed());
        } else if (what == "another ad on screen") {
            // Held outside this branch so the ad on screen lives on through the checks below.
            other = LoadRewarded();
            ASSERT_TRUE(other);
            ShowRewarded(*other);
        } else {
            BuildSettings::Set("ads.network.showFails", "true");
        }
        tally.failed = 0;
        // Show reports the refusal through the failed event, which takes frames to reach the
        // tally.
        ShowRewarded(*ad);
        Frames(2);
        EXPECT_EQ(tally.failed, 1);
        EXPECT_NE(tally.lastError.find(c.expected), std::string::npos) << tally.lastError;
        // Longer than the 2 s countdown, so a reward wrongly started by the refused show would
        // turn up, and the other ad has time to earn its own.
        Seconds(2.5f);
        EXPECT_EQ(tally.rewards, what == "another ad on screen" ? 1 : 0) << "only the ad on screen pays";
    }
}

TEST_F(AdOverlayTest, DestroyingTheAdOnScreenTakesItDownWithoutEvents) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ShowRewarded(*ad);
    Frames(5);
    ad->Destroy();
    // Checked with no frame in between: Destroy takes the ad down at once.
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
    // Runs past the countdown, so a late reward or closed event would be counted.
    Seconds(3);
    EXPECT_EQ(tally.rewards, 0);
    EXPECT_EQ(tally.closed, 0);
}
