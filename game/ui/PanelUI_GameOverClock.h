// The game-over clock: a countdown and the watch-video and skip-video buttons on the game-over
// screen. Its two class-wide events reach the game controller 0.2 s after a press.
#pragma once

#include <string>

#include "game/menus/PanelUIBase.h"

namespace platform {
class Text;
}

class PanelUI_GameOverClock : public PanelUIBase {
  public:
    static inline platform::Signal<> OnIeButtonSkipVideo;
    static inline platform::Signal<> OnButtonWatchVideo;
    static inline platform::Ref<PanelUI_GameOverClock> instance;

    platform::Ref<platform::Text> TextGameOverClock;
    float countdownSeconds = 5;  // shown on the clock while the offer stands

    void OnCreate() override;
    void ShowHide(bool show) override;

    platform::Routine IeButtonSkipVideo();
    platform::Routine IeButtonWatchVideo();
    platform::Routine Countdown();
    void SetClockText(const std::string& text);

    static void Register();

  private:
    // Presses while the panel goes away (0.2 s) come too late for an offer that has ended.
    void SkipPressed() {
        if (offerOpen_) StartRoutine(IeButtonSkipVideo());
    }
    void WatchPressed() {
        if (offerOpen_) StartRoutine(IeButtonWatchVideo());
    }
    platform::RoutineHandle countdown_;
    bool offerOpen_ = false;
};
