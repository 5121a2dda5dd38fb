// Fades to another scene: on a click of its object's button, or by itself `delay` seconds after the
// scene opens when the object has none. For the small scenes that only lead on (the start-up screen,
// the story map's way back).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class FadeToScene : public platform::Behaviour {
  public:
    std::string scene;
    float delay = 0;

    void OnCreate() override;
    void OnFirstFrame() override;

    static void Register();

  private:
    platform::Routine IeFade();
    void Clicked();
    bool byButton_ = false;
    bool started_ = false;
};
