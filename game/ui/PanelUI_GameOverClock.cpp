#include "game/ui/PanelUI_GameOverClock.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

void PanelUI_GameOverClock::OnCreate() {
    PanelUIBase::OnCreate();
    instance = this;
    ForEachDescendant(Object(), [this](platform::SceneObject& o) {
        if (o.Name() == "ButtonSkipVideo")
            if (auto* b = o.GetBehaviour<platform::Button>())
                b->onClick.Connect(this, &PanelUI_GameOverClock::SkipPressed);
        if (o.Name() == "ButtonWatchVideo")
            if (auto* b = o.GetBehaviour<platform::Button>())
                b->onClick.Connect(this, &PanelUI_GameOverClock::WatchPressed);
        if (o.Name() == "TextGameOverClock") TextGameOverClock = o.GetBehaviour<platform::Text>();
    });
}

void PanelUI_GameOverClock::ShowHide(bool show) {
    PanelUIBase::ShowHide(show);
    offerOpen_ = show;
    StopRoutine(countdown_);
    if (show) countdown_ = StartRoutine(Countdown());
}

platform::Routine PanelUI_GameOverClock::IeButtonSkipVideo() {
    co_await platform::WaitSeconds(0.2f);
    OnIeButtonSkipVideo.Raise();
}

platform::Routine PanelUI_GameOverClock::IeButtonWatchVideo() {
    co_await platform::WaitSeconds(0.2f);
    OnButtonWatchVideo.Raise();
}

// The offer's seconds counting down; at 0 the offer is gone and the game-over screen's own buttons
// remain.
platform::Routine PanelUI_GameOverClock::Countdown() {
    for (int left = int(std::ceil(countdownSeconds)); left > 0; --left) {
        SetClockText(std::to_string(left));
        co_await platform::WaitSeconds(1);
    }
    SetClockText("0");
    offerOpen_ = false;
    PanelUIBase::ShowHide(false);  // not ours: that would stop this routine from inside it
}

void PanelUI_GameOverClock::SetClockText(const std::string& text) {
    if (TextGameOverClock) TextGameOverClock->text = text;
}

void PanelUI_GameOverClock::Register() {
    platform::TypeRegistry::Register<PanelUI_GameOverClock>("PanelUI_GameOverClock")
        .Field("countdownSeconds", &PanelUI_GameOverClock::countdownSeconds)
        .Statics(&OnIeButtonSkipVideo, &OnButtonWatchVideo, &instance);
}
