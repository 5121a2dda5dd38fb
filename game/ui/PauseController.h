// Pauses a run: P, the HUD's pause button, or the window losing its focus stop game time and duck the
// music behind the pause panel (resume, the sound switch, settings, back to the shop); resuming counts
// 3-2-1 in real time before the run goes on. Nothing pauses outside a run.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

class PauseController : public platform::Behaviour {
  public:
    static inline bool isPaused = false;  // from the pause until the count has ended
    static inline platform::Ref<PauseController> instance;

    int32_t countdownFrom = 3;  // whole seconds before the run goes on
    float duckedMusic = 0.3f;   // the music's share of its volume while paused
    platform::ObjectRef goPanelPause, goCountdown;
    platform::Ref<platform::Text> textCountdown, textSound;

    void OnCreate() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;
    void OnDisable() override;

    static bool CanPause();
    void Pause();
    void Resume();  // starts the count
    void BackToShop();
    bool Counting() const { return counting_; }

    static void Register();

  private:
    platform::Routine IeCountdown();
    void GoOn();
    void SwitchSound();
    void OpenSettings();
    void ShowSound();

    bool counting_ = false;
    platform::RoutineHandle countdown_;
};
