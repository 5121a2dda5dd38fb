// The promotion button: opens the promoted app's store page and pays coins once, at the next start
// after the page was opened or as soon as the app is found installed while the button is on screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class Promo : public platform::Behaviour {
  public:
    std::string bundleID;  // empty: the build's promoted app
    int32_t rewardedValue = 0;

    // The stored states under "isGotFreeCoins" + bundleID.
    static constexpr int32_t kNothingYet = 0, kRewardDue = 1, kRewarded = 2;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool IsAppInstalled(const std::string& bundle) const;
    void GiveReward();
    void CheckIsNeedGiveReward();
    platform::Routine CheckAppInstall();

    static void Register();

  private:
    void OpenStore();
    std::string StateKey() const { return "isGotFreeCoins" + bundleID; }
};
