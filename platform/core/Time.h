// Frame time, game time (scaled), real time (not scaled), time scale and frame count of the running
// engine. Headless runs use a fixed frame time, so a run repeats frame for frame.
#pragma once

#include <cstdint>

namespace platform {

struct TimeState {
    double gameTime = 0;
    double realTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maxDeltaTime = 1.0f / 3;  // a hitch of the host is not a leap of the game
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

class Time {
  public:
    // Inside a physics step this is the physics step's length, as behaviours' physics steps expect.
    static float DeltaTime() { return state->inPhysicsStep ? state->fixedDeltaTime : state->deltaTime; }
    static float UnscaledDeltaTime() { return state->unscaledDeltaTime; }
    static float FixedDeltaTime() { return state->fixedDeltaTime; }
    static double GameTime() { return state->gameTime; }
    static double RealTime() { return state->realTime; }
    static float Scale() { return state->timeScale; }
    static void SetScale(float scale) { state->timeScale = scale < 0 ? 0 : scale; }
    static uint64_t FrameCount() { return state->frameCount; }

    static TimeState& State() { return *state; }
    static void Bind(TimeState* s) { state = s ? s : &fallback; }

  private:
    static inline TimeState fallback;
    static inline TimeState* state = &fallback;
};

}  // namespace platform
