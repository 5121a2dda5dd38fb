// The advertising manager: configures the ads SDK stand-in, shows the banner, keeps one interstitial
// and one rewarded interstitial loaded, shows them, and hands the reward to the frame loop. Lives for
// the whole process ("ManagerAds").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"

class ManagerAds : public platform::Behaviour {
  public:
    static constexpr bool DEBUGMODE = false;
    // The network's own test units, for a build that must never show a paid ad.
    static constexpr const char* TESTidInterstital = "test-interstitial-unit";
    static constexpr const char* TESTidBanner = "test-banner-unit";
    static constexpr const char* TESTidRewarded = "test-rewarded-interstitial-unit";

    // Read from the build settings at start-up; idApp is the account's, never sent with a request.
    static inline std::string idApp;
    static inline std::string idInterstital;
    static inline std::string idBanner;
    static inline std::string idRewarded;

    static inline platform::Ref<ManagerAds> Instance;
    // Raised on the frame loop once per rewarded show that paid, whatever thread the SDK reported on.
    static inline platform::Signal<> OnUserEarnedReward;
    // Raised on the frame loop when a rewarded interstitial has been closed.
    static inline platform::Signal<> OnAdClosed;

    // Before the first scene: "ManagerAds", kept across scenes.
    static void Preload();

    void OnCreate() override;
    void OnQuit() override;

    void Init();
    void RequestUserConsent();
    void RequestBanner();
    void CreateBannerView();
    void DestroyBannerAd();
    void ShowBanner();
    void HideBanner();

    void LoadInterstitialAd();
    void ShowInterstitialAd();
    // Shows an interstitial behind a fade when one is ready, otherwise fetches one for later.
    platform::Routine IeShowInterstital();
    void RegisterReloadInterstitalHandler(const std::shared_ptr<platform::InterstitialAd>& interstitialAd);

    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RegisterReloadRewardedHandler(const std::shared_ptr<platform::RewardedInterstitialAd>& ad);
    void Ad_OnAdFullScreenContentClosed();
    bool CanShowRewardedAd();
    void LogAnalytics(const std::string& _scene);

    std::shared_ptr<platform::RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<platform::BannerAd> _bannerView;
    std::shared_ptr<platform::InterstitialAd> _interstitialAd;

    static void Register();

  private:
    // Runs `work` on the frame loop, on the manager of that session, unless it has gone or been
    // replaced by then (an engine that ended). Safe from any thread: every SDK callback comes here.
    static void OnFrameLoop(uint64_t session, std::function<void(ManagerAds&)> work);

    uint64_t session_ = 0;
};
