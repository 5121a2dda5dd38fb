// The development sandbox scene's driver: shows its panel, plays a clip from the pool on start and
// whenever the panel's Again button is pressed, keeps a label showing the fetched server time, and
// shows a rewarded ad on the R key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

class PanelUIBase;
namespace platform {
class RewardedInterstitialAd;
}

class SandboxDemo : public platform::Behaviour {
  public:
    static void Register();

    platform::Ref<PanelUIBase> panel;
    platform::Ref<platform::Text> timeLabel;
    std::string clip = "button_click";

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void PlayClip();
    void ShowPanel();
    void LoadAd();
    std::shared_ptr<platform::RewardedInterstitialAd> ad_;
    uint64_t connection_ = 0;
    bool shownReady_ = false;
};
