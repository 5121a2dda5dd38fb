// The advertising manager through a running engine: what it sets up before the first scene, the
// interstitial and rewarded loads, shows and reloads with their log lines, and the two events it
// raises on the frame loop.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ads/ManagerAds.h"
#include "platform/core/MainThread.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Real resources and a network that answers after 0.5 s. The caller's settings are written over
// these by key, so a test can replace the latency, or add a switch such as ads.network.offline,
// and keep the rest.
GameOptions AdsOn(std::map<std::string, std::string> settings = {}) {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    options.settings = {{"ads.targetingKeyword", "endless-runner"}, {"ads.network.latencySeconds", "0.5"}};
    for (auto& [k, v] : settings)
        options.settings[k] = v;
    return options;
}

// Everything the network answered at start-up has reached the game.
void StartAndSettle(GameHarness& game) {
    // A failed ASSERT leaves this helper and not the test that called it, and it needs the
    // function to return void.
    ASSERT_TRUE(game.Start("Empty"));
    // One second is twice the 0.5 s latency, so the answers to the start-up requests are in before
    // the test looks at the manager.
    game.StepSeconds(1);
}

// Looks the manager up afresh at each call. A missing one throws, which gtest reports as a failure
// of that test, so the tests can write Ads().X() without checking a pointer.
ManagerAds& Ads() {
    ManagerAds* ads = ManagerAds::Instance.Get();
    if (!ads) throw std::runtime_error("no advertising manager");
    return *ads;
}

// Where the lines of `wanted` first appear in the log, in order; -1 for a missing one.
std::vector<int> Positions(const GameHarness& game, const std::vector<std::string>& wanted) {
    // A line matches if it begins with the wanted text, so "Interstitial ad loaded with response :
    // " matches whatever response follows. Each search starts again from the top, so the result
    // follows the order of `wanted` and the caller compares the indexes. With the log {a, b1, a}
    // and wanted {b, a} the result is {1, 0}.
    std::vector<int> at;
    for (auto& w : wanted) {
        int found = -1;
        // rfind from position 0 can match at the very start of the line and nowhere else, so this
        // is a prefix test.
        for (size_t i = 0; i < game.log.lines.size(); ++i)
            if (game.log.lines[i].rfind(w, 0) == 0) {
                found = int(i);
                break;
            }
        at.push_back(found);
    }
    return at;
}

// Counts over everything logged since the last Clear(), so a test either clears the log first or
// compares two counts.
int Count(const GameHarness& game, const std::string& prefix) {
    int n = 0;
    for (auto& l : game.log.lines)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

// Counts the manager's two events, and whether each arrived on the frame loop.
struct EventTally {
    // Both handlers add to the same offThread, so a 0 there covers rewards and closes together.
    int rewards = 0, closes = 0, offThread = 0;
    // The handlers hold a pointer to this tally, so it must not be copied or moved once it
    // listens. The tests call this after start-up has settled, so the counts cover just what the
    // test itself does.
    void Listen() {
        ManagerAds::OnUserEarnedReward.Connect([this] {
            ++rewards;
            offThread += !MainThread::IsFrameThread();
        });
        ManagerAds::OnAdClosed.Connect([this] {
            ++closes;
            offThread += !MainThread::IsFrameThread();
        });
    }
};

void TapClose(GameHarness& game) {
    // The button's place is read from the ad on screen, so one has to be up before the tap.
    ASSERT_TRUE(AdOverlay::FullScreen().visible);
    game.Tap(AdOverlay::FullScreen().closeButton.Center());
}

}  // namespace

TEST(ManagerAds, StartUpConfiguresTheNetworkShowsTheBannerAndLoadsBothFullScreenKinds) {
    GameHarness game(AdsOn());
    StartAndSettle(game);

    SceneObject* object = Objects::Find("ManagerAds");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetBehaviour<ManagerAds>(), ManagerAds::Instance.Get());

    AdRequestConfiguration configuration = AdNetwork::GetRequestConfiguration();
    EXPECT_EQ(configuration.childDirectedTreatment, AdTag::Yes);
    EXPECT_EQ(configuration.underAgeOfConsent, AdTag::Yes);
    EXPECT_TRUE(AdNetwork::IsInitialized());

    // The first five lines are written as the work starts, the last two when the network has
    // answered.
    std::vector<int> at = Positions(
        game,
        {"Флаги конфигурации для запросов рекламы установлены.", "Loading the rewarded interstitial ad.",
         "Creating banner view", "Loading banner ad.", "Loading the interstitial ad.",
         "Rewarded interstitial ad loaded with response : ", "Interstitial ad loaded with response : "});
    // Presence is checked on its own because a missing line gives -1, and a list such as {-1, 3,
    // 4} would still count as sorted.
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_GE(at[i], 0) << "line " << i << " missing:\n" << game.log.All();
    // The range stops after five entries: the two answers may come back in either order.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.begin() + 5)) << game.log.All();
    EXPECT_TRUE(game.Errors().empty()) << game.log.All();

    ManagerAds& ads = Ads();
    ASSERT_TRUE(ads._interstitialAd && ads._rewardedInterstitialAd);
    EXPECT_TRUE(ads._interstitialAd->CanShowAd());
    // The response repeats what the request carried, so this follows the unit id, the keyword from
    // AdsOn and both age flags all the way to the network.
    AdResponseInfo rewarded = ads._rewardedInterstitialAd->GetResponseInfo();
    EXPECT_EQ(rewarded.unitId, ManagerAds::idRewarded);
    EXPECT_EQ(rewarded.keywords, std::vector<std::string>{"endless-runner"});
    EXPECT_TRUE(rewarded.childDirected && rewarded.underAgeOfConsent);

    BannerOverlay banner = AdOverlay::Banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.unitId, ManagerAds::idBanner);
    EXPECT_EQ(banner.rect.y, 0) << "at the bottom of the screen";
}

// Each unit id is checked in the manager's static and again on the ad or banner that came back, so
// reading the setting and using it in the request are both covered. The four values differ, so two
// swapped ids would show.
TEST(ManagerAds, TheIdsComeFromTheBuildSettings) {
    GameHarness game(AdsOn({{"ads.interstitialUnitId", "i-unit"},
                            {"ads.bannerUnitId", "b-unit"},
                            {"ads.rewardedUnitId", "r-unit"},
                            {"ads.appId", "the-app"}}));
    StartAndSettle(game);
    EXPECT_EQ(ManagerAds::idInterstital, "i-unit");
    EXPECT_EQ(ManagerAds::idBanner, "b-unit");
    EXPECT_EQ(ManagerAds::idRewarded, "r-unit");
    EXPECT_EQ(ManagerAds::idApp, "the-app");
    EXPECT_EQ(Ads()._interstitialAd->UnitId(), "i-unit");
    EXPECT_EQ(Ads()._rewardedInterstitialAd->UnitId(), "r-unit");
    EXPECT_EQ(AdOverlay::Banner().unitId, "b-unit");
}

TEST(ManagerAds, OneManagerForTheProcessWhateverTheScenesAndCopiesOfTheTemplate) {
    GameHarness game(AdsOn());
    StartAndSettle(game);
    ManagerAds* first = ManagerAds::Instance.Get();
    // The log is not cleared in this test, so an equal count at the end means that neither the
    // copy nor the scene switch started a load.
    int loads = Count(game, "Loading the interstitial ad.");

    SceneObject* tpl = Resources::Get().LoadTemplate("AdsManager");
    ASSERT_NE(tpl, nullptr);
    SceneObject* copy = Objects::Instantiate(*tpl);
    ASSERT_NE(copy->GetBehaviour<ManagerAds>(), nullptr);
    // The copy carries a ManagerAds of its own, but Instance must go on pointing to the first.
    EXPECT_NE(copy->GetBehaviour<ManagerAds>(), ManagerAds::Instance.Get());
    game.engine.RequestScene("Empty");
    // A second is longer than the latency, so anything the copy had started would be in the log by
    // now.
    game.StepSeconds(1);

    EXPECT_EQ(ManagerAds::Instance.Get(), first) << "the first one survives the scene switch";
    EXPECT_EQ(Count(game, "Loading the interstitial ad."), loads) << "the copy does nothing";
    EXPECT_EQ(Objects::FindAll("ManagerAds", true).size(), 1u);
}

TEST(ManagerAds, OfflineTheLoadsFailWithTheirErrorsAndWatchVideoOnlyStartsAnotherLoad) {
    GameHarness game(AdsOn({{"ads.network.offline", "true"}}));
    StartAndSettle(game);
    EventTally tally;
    tally.Listen();

    EXPECT_TRUE(
        game.log.HasStartingWith("interstitial ad failed to load an ad with error : ", LogType::Error));
    EXPECT_TRUE(game.log.HasStartingWith("rewarded interstitial ad failed to load an ad with error : ",
                                         LogType::Error));
    EXPECT_FALSE(Ads()._interstitialAd);
    EXPECT_FALSE(Ads()._rewardedInterstitialAd);

    // Drops the failures of start-up, so that the count below sees just the load that the show
    // starts.
    game.log.Clear();
    // With no ad held, a rewarded show turns into a load. That load fails too, and after one
    // second, twice the latency, a retry would have left a second failure line.
    Ads().ShowRewardedInterstitialAd();
    EXPECT_TRUE(game.log.Has("Loading the rewarded interstitial ad.", LogType::Log));
    game.StepSeconds(1);
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
    EXPECT_EQ(Count(game, "rewarded interstitial ad failed to load"), 1) << "no retry of its own";
    EXPECT_EQ(tally.rewards, 0);

    // The interstitial behaves differently: asked to show with nothing held, it logs an error.
    Ads().ShowInterstitialAd();
    EXPECT_TRUE(game.log.Has("Interstitial ad is not ready yet.", LogType::Error));
    EXPECT_FALSE(Ads().CanShowRewardedAd());
}

TEST(ManagerAds, AClosedInterstitialIsReplacedByANewLoadAtOnce) {
    GameHarness game(AdsOn({{"ads.network.interstitialSeconds", "1"}}));
    StartAndSettle(game);
    std::string firstAd = Ads()._interstitialAd->GetResponseInfo().responseId;

    game.log.Clear();
    Ads().ShowInterstitialAd();
    EXPECT_TRUE(game.log.Has("Showing interstitial ad.", LogType::Log));
    // Goes just past the 1 s set in ads.network.interstitialSeconds before the close is tapped.
    game.StepSeconds(1.1f);
    TapClose(game);
    game.Step();
    std::vector<int> at =
        Positions(game, {"Interstitial Ad full screen content closed.", "Loading the interstitial ad."});
    ASSERT_GE(at[0], 0) << game.log.All();
    EXPECT_EQ(at[1], at[0] + 1) << "the reload follows the close";

    game.StepSeconds(1);
    ASSERT_TRUE(Ads()._interstitialAd);
    // A different response id proves that the manager holds a new ad and not the one just closed.
    EXPECT_NE(Ads()._interstitialAd->GetResponseInfo().responseId, firstAd);
    EXPECT_TRUE(Ads()._interstitialAd->CanShowAd());
}

TEST(ManagerAds, AnInterstitialThatFailsToOpenIsReloaded) {
    // The setting acts on opening, not on loading, so start-up still gets an ad for the show to
    // fail on.
    GameHarness game(AdsOn({{"ads.network.showFails", "true"}}));
    StartAndSettle(game);
    game.log.Clear();
    Ads().ShowInterstitialAd();
    // Two frames are enough for the failure to arrive and the reload to start. Its answer takes
    // 0.5 s and is not waited for.
    game.Step(2);
    EXPECT_TRUE(game.log.HasStartingWith("Interstitial ad failed to open full screen content with error : ",
                                         LogType::Error));
    EXPECT_TRUE(game.log.Has("Loading the interstitial ad.", LogType::Log));
    EXPECT_FALSE(AdOverlay::FullScreen().visible);
}

TEST(ManagerAds, IeShowInterstitalFadesThenShowsOrWithoutOneFetchesAndEndsAtOnce) {
    // A fill rate of 0 leaves the manager without an ad after start-up.
    GameHarness game(AdsOn({{"ads.network.fillRate", "0"}}));
    StartAndSettle(game);
    game.log.Clear();
    RoutineHandle none = Ads().StartRoutine(Ads().IeShowInterstital());
    // No frame has run since StartRoutine, so the routine must have ended before its first wait.
    EXPECT_FALSE(none.IsRunning()) << "nothing to wait for";
    EXPECT_TRUE(game.log.Has("Loading the interstitial ad.", LogType::Log));
    // This error would mean that the routine had called ShowInterstitialAd with nothing to show.
    EXPECT_FALSE(game.log.Has("Interstitial ad is not ready yet.", LogType::Error));

    // The fill rate is changed in the running game, so the next load gets the ad that the second
    // half needs.
    BuildSettings::Set("ads.network.fillRate", "1");
    Ads().LoadInterstitialAd();
    game.StepSeconds(1);
    ASSERT_TRUE(Ads()._interstitialAd);
    RoutineHandle fade = Ads().StartRoutine(Ads().IeShowInterstital());
    // The fade is caught between two moments: at 1.0 s it still runs with no ad up, and at 1.25 s
    // it has ended and the ad is on screen.
    game.StepSeconds(1.0f);
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_FALSE(AdOverlay::FullScreen().visible) << "still going black";
    game.StepSeconds(0.25f);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_TRUE(AdOverlay::FullScreen().visible);
    EXPECT_EQ(AdOverlay::FullScreen().format, AdFormat::Interstitial);
}

TEST(ManagerAds, ARewardedShowPaysOnceOnTheFrameLoopThenClosesAndReloads) {
    GameHarness game(AdsOn({{"ads.network.rewardedSeconds", "2"}}));
    StartAndSettle(game);
    EventTally tally;
    tally.Listen();
    ASSERT_TRUE(Ads().CanShowRewardedAd());

    game.log.Clear();
    Ads().ShowRewardedInterstitialAd();
    // The countdown is 2 s. The two steps end at 1.9 s and 2.1 s, one on each side of it.
    game.StepSeconds(1.9f);
    EXPECT_EQ(tally.rewards, 0) << "before the countdown has run out";
    game.StepSeconds(0.2f);
    EXPECT_EQ(tally.rewards, 1);
    EXPECT_TRUE(
        game.log.Has("Rewarded interstitial ad rewarded the user. Type: reward, amount: 1.", LogType::Log));
    // The reward comes while the ad is still up. Closing is a separate event that follows the tap.
    EXPECT_EQ(tally.closes, 0);

    TapClose(game);
    game.Step();
    // Still 1 after the close, so closing a paid ad does not pay again.
    EXPECT_EQ(tally.rewards, 1);
    EXPECT_EQ(tally.closes, 1);
    EXPECT_EQ(tally.offThread, 0);
    EXPECT_TRUE(game.log.Has("Rewarded interstitial ad full screen content closed.", LogType::Log));
    // One load for the whole show: the close starts it, and neither the show nor the reward adds
    // another.
    EXPECT_EQ(Count(game, "Loading the rewarded interstitial ad."), 1);
    game.StepSeconds(1);
    EXPECT_TRUE(Ads().CanShowRewardedAd()) << "the next one is ready";
}

TEST(ManagerAds, ARewardedAdClosedEarlyRaisesClosedButPaysNothing) {
    GameHarness game(AdsOn());
    StartAndSettle(game);
    EventTally tally;
    tally.Listen();
    Ads().ShowRewardedInterstitialAd();
    game.StepSeconds(1);
    TapClose(game);
    // The long wait after the close gives a reward that came late the time to turn up.
    game.StepSeconds(12);
    EXPECT_EQ(tally.closes, 1);
    EXPECT_EQ(tally.rewards, 0);
}

TEST(ManagerAds, ARewardedAdThatFailsToOpenReloadsWithoutClosedOrReward) {
    // The countdown is cut to 0.1 s so that, if it ran in spite of the failed opening, its reward
    // would fall within the one second stepped below.
    GameHarness game(AdsOn({{"ads.network.showFails", "true"}, {"ads.network.rewardedSeconds", "0.1"}}));
    StartAndSettle(game);
    EventTally tally;
    tally.Listen();
    game.log.Clear();
    Ads().ShowRewardedInterstitialAd();
    game.StepSeconds(1);
    EXPECT_TRUE(game.log.HasStartingWith(
        "Rewarded interstitial ad failed to open full screen content with error : ", LogType::Error));
    // The reload is answered after 0.5 s, inside the stepped second, and its answer must not start
    // another load.
    EXPECT_EQ(Count(game, "Loading the rewarded interstitial ad."), 1);
    EXPECT_EQ(tally.closes, 0);
    EXPECT_EQ(tally.rewards, 0);
}

TEST(ManagerAds, ANewLoadDropsTheHeldRewardedAdSoEachGameOverOffersAFreshOne) {
    GameHarness game(AdsOn());
    StartAndSettle(game);
    // This pointer keeps the old ad's object alive after the manager lets go of it, so its state
    // and response id can still be read.
    std::shared_ptr<RewardedInterstitialAd> old = Ads()._rewardedInterstitialAd;
    ASSERT_TRUE(old);
    Ads().LoadRewardedInterstitialAd();
    EXPECT_TRUE(old->IsDestroyed());
    // Checked before any frame has run: the manager gives up the old ad as the load starts, not
    // when the new one arrives.
    EXPECT_FALSE(Ads()._rewardedInterstitialAd);
    EXPECT_FALSE(Ads().CanShowRewardedAd()) << "not back yet";
    game.StepSeconds(1);
    ASSERT_TRUE(Ads()._rewardedInterstitialAd);
    EXPECT_NE(Ads()._rewardedInterstitialAd->GetResponseInfo().responseId, old->GetResponseInfo().responseId);
}

TEST(ManagerAds, QuittingDestroysTheHeldInterstitial) {
    GameHarness game(AdsOn());
    StartAndSettle(game);
    // Held here so that the ad can still be asked about after the engine has quit.
    std::shared_ptr<InterstitialAd> held = Ads()._interstitialAd;
    ASSERT_TRUE(held);
    game.engine.Quit();
    // No frame is stepped after Quit(), so the ad has to be destroyed within that call.
    EXPECT_TRUE(held->IsDestroyed());
}
