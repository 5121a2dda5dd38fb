#include "game/ads/ManagerAds.h"

#include "platform/core/TypeRegistry.h"

void ManagerAds::LoadRewardedInterstitialAd() {}

void ManagerAds::ShowRewardedInterstitialAd() {}

platform::Routine ManagerAds::IeShowInterstital() {
    co_return;
}

void ManagerAds::Register() {
    platform::TypeRegistry::Register<ManagerAds>("ManagerAds").Statics(&Instance, &OnUserEarnedReward);
}
