#include "game/debug/SandboxDemo.h"

#include <fmt/format.h>

#include "game/audio/AudioController.h"
#include "game/menus/PanelUIBase.h"
#include "game/tasks/EZ_Time.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"

void SandboxDemo::OnFirstFrame() {
    if (panel) panel->ShowHide(true);
    // OnAgain belongs to the class and not to one panel, so the connection is kept for OnDestroy
    // to remove.
    connection_ = PanelUIBase::OnAgain.Connect([self = platform::Ref<SandboxDemo>(this)] {
        if (!self) return;
        self->PlayClip();
        // Again hides the panel; a show inside the hide's 0.2 s would be undone, so wait it out.
        self->CallLater(&SandboxDemo::ShowPanel, 0.25f);
    });
    PlayClip();
    LoadAd();
}

void SandboxDemo::LoadAd() {
    // The ad network answers on its own thread: hand the ad to the frame loop.
    platform::RewardedInterstitialAd::Load(
        platform::BuildSettings::GetString("ads.rewardedUnitId", "test-rewarded-interstitial-unit"),
        platform::AdRequest{},
        [self = platform::Ref<SandboxDemo>(this)](std::shared_ptr<platform::RewardedInterstitialAd> ad,
                                                  std::optional<platform::AdError> error) {
            // The Ref is tested inside the posted task, because the scene may have gone between
            // the answer and the frame that runs it. A failed load logs a warning and leaves ad_
            // as it was.
            platform::MainThread::Post([self, ad, error] {
                if (!self) return;
                if (ad) self->ad_ = ad;
                if (error) platform::Log::Warning("Sandbox: no rewarded ad: " + error->ToString());
            });
        });
}

void SandboxDemo::ShowPanel() {
    if (panel) panel->ShowHide(true);
}

void SandboxDemo::OnDestroy() {
    PanelUIBase::OnAgain.Disconnect(connection_);
}

void SandboxDemo::PlayClip() {
    Qesk::AudioController::Play(clip);
}

void SandboxDemo::OnFrame() {
    if (platform::Input::KeyPressed(platform::Key::R) && ad_ && ad_->CanShowAd()) {
        ad_->Show([](platform::AdReward reward) {
            // Captures only the reward, so it is still logged if this object is destroyed while
            // the ad is up.
            platform::MainThread::Post([reward] {
                platform::Log::Info(
                    fmt::format("Sandbox: reward earned: {} x{}", reward.type, reward.amount));
            });
        });
        // Dropped once shown, so another press of R does nothing until the next load has delivered
        // an ad.
        ad_ = nullptr;
        LoadAd();
    }
    if (!timeLabel) return;
    if (!EZ_Time::isReady) {
        shownReady_ = false;
        timeLabel->text = "Server time: fetching…";
        return;
    }
    // The text is built once per fetch and does not tick. When isReady goes false the flag is
    // cleared, so the next result is written again.
    if (shownReady_) return;
    shownReady_ = true;
    const platform::DateTime& t = EZ_Time::myDateTime;
    timeLabel->text =
        "Server time: " + t.ToString() + (EZ_Time::noInternet ? "  (no server: local clock)" : "");
}

void SandboxDemo::Register() {
    platform::TypeRegistry::Register<SandboxDemo>("SandboxDemo")
        .Field("panel", &SandboxDemo::panel)
        .Field("timeLabel", &SandboxDemo::timeLabel)
        .Field("clip", &SandboxDemo::clip);
}
