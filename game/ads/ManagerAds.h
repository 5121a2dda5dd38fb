// The advertising manager: configures the ads SDK stand-in, shows the banner, keeps one interstitial
// and one rewarded interstitial loaded, shows them, and hands the reward to the frame loop. Lives for
// the whole process ("ManagerAds").
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

class ManagerAds : public platform::Behaviour {
  public:
    static inline platform::Ref<ManagerAds> Instance;
    // Raised on the frame loop once per rewarded show that paid, whatever thread the SDK reported on.
    static inline platform::Signal<> OnUserEarnedReward;

    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    // Shows an interstitial behind a fade when one is ready, otherwise fetches one for later.
    platform::Routine IeShowInterstital();

    static void Register();
};
