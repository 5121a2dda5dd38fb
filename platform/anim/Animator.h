// Plays an animation controller on its object: the current state of every layer, the parameter values,
// and the pose of the objects the clips name. It advances in the frame step by the game's frame time
// (scaled, so a paused game pauses it) times its speed, takes at most one transition per layer and
// frame, then writes the pose. Names the controller lacks are reported once and otherwise ignored;
// without a controller it does nothing. Disabling it (or its object) and enabling it again starts it
// over from the default states and parameter values, so a panel's show animation replays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimController.h"
#include "platform/anim/AnimPose.h"
#include "platform/core/Behaviour.h"

namespace platform {

class Animator : public Behaviour {
  public:
    static void Register();

    // Settings.
    AnimController* controller = nullptr;
    float speed = 1;
    bool unscaledTime = false;  // keeps playing while the game's time scale is 0 (menus over a pause)

    Animator() = default;
    Animator(const Animator& other);  // a copy carries the settings, never the playback

    void SetController(AnimController* c) { controller = c; }
    AnimController* Controller() const { return controller; }

    // Jumps to the state now, at its start. Layer -1: the first layer that has such a state.
    void Play(std::string_view state, int layer = -1);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool HasState(std::string_view state, size_t layer = 0) const;

    void SetSpeed(float s) { speed = s; }
    float Speed() const { return speed; }

    // "" without a controller or for a layer it lacks.
    const std::string& CurrentStateName(size_t layer = 0) const;
    bool IsInState(std::string_view state, size_t layer = 0) const;
    // Time in the current state over its length: past 1 once a clip has ended, or per loop completed.
    float NormalizedTime(size_t layer = 0) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    struct Playing {
        size_t state = 0;
        float time = 0;  // seconds in the state, at the state's and animator's speed
    };

    bool Ready();
    void Restart();
    size_t Parameter(std::string_view name, AnimParamType type, const char* use) const;
    int Value(size_t parameter) const;
    void SetValue(std::string_view name, AnimParamType type, const char* use, int value);
    void Advance(size_t layer, float dt);
    const AnimTransition* Pick(size_t layer, float before) const;
    bool Holds(const AnimTransition& t) const;
    void ApplyPose();
    void WarnOnce(const std::string& problem) const;

    const AnimController* bound_ = nullptr;
    std::vector<int> values_;
    std::vector<Playing> layers_;
    AnimPose pose_;
    bool restartOnEnable_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace platform
