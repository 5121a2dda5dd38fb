// A first run teaches the three answers of the road, once each: before the first obstacle of a kind in
// the runner's lane (a lane to leave, a row to jump, a bar to roll under), a short hint at the top of the
// screen shows the swipe and the keys for it. Each hint is stored as shown the moment it shows, so it
// never comes again. It sits on the start section, which lives as long as the road.
#pragma once

#include <string>
#include "platform/core/Behaviour.h"

#include "platform/core/SceneObject.h"

class MoveHints : public platform::Behaviour {
  public:
    enum class Kind { lane = 0, jump = 1, roll = 2 };
    static constexpr const char* kStoredKeys[3] = {"hintLane", "hintJump", "hintRoll"};
    static constexpr float kShowSeconds = 2.5f;
    static constexpr float kLeadSeconds = 1.6f;  // how far ahead, in time, an obstacle is noticed

    float secondsLeft = 0;     // of the hint on screen
    platform::ObjectRef hint;  // the hint on screen, if any

    void OnFrame() override;
    void OnDisable() override;

    // The text of a kind's hint: the swipe, then the keys now bound to it.
    static std::string TextOf(Kind kind);
    static void Register();

  private:
    void Show(Kind kind);
    void Hide();
};
