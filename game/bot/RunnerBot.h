// An autoplayer for headless runs, soak tests and fairness checks: it presses Play in the shop and runs
// the road from what it can see ahead (physics rays in each lane), taking only the actions a player
// has: a lane change, a jump or a roll.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

class PlayerMoveVer3;

class RunnerBot : public platform::Behaviour {
  public:
    // What the bot has done, for reports and tests.
    int64_t runs = 0;
    int64_t deaths = 0;
    double distance = 0;  // units run in all runs

    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    // Makes the bot that survives scene changes; the app calls it for --bot.
    static RunnerBot* Create();
    static void Register();

  private:
    enum class Kind { None, Jump, Roll, Block };
    struct Sight {
        Kind kind = Kind::None;
        float distance = 1e9f;  // to the obstacle's near face
        float length = 0;       // along the road
    };

    // Presses and releases the pointer on the UI object of that name; false when it is not on screen.
    bool Press(const char* button);
    void PressAt(glm::vec2 at);
    void Drive(PlayerMoveVer3& runner);
    Sight Look(float laneX, float fromZ, float range) const;
    // How far ahead a power-up floats in that lane; far away when there is none.
    float PowerUpAhead(float laneX, float fromZ, float range) const;
    int LaneOf(float x) const;

    // The far face of the obstacle being jumped: once it is behind, a roll brings the runner down early.
    float jumpedFarZ_ = 0;
    bool airborneOverObstacle_ = false;
    double rollStarted_ = -10;  // game time of the last roll
    // The far face of the bar being rolled under: a lane change before it would stand the runner up.
    float underBarUntilZ_ = -1e9f;
    void StartRoll(PlayerMoveVer3& runner);
    bool releaseNext_ = false;
    double overSince_ = 0;
    void WorldShifted(float dz);
    static constexpr double kMenuPatience = 0.5;  // seconds between presses on a menu
    double menuPressed_ = -10;                    // when the last run ended
    bool answered_ = false;                       // the game-over screen's offer was answered
    float releaseAt_[2] = {0, 0};
    bool running_ = false;
    float lastZ_ = 0;
};
