#include "game/bot/RunnerBot.h"

#include <cmath>

#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/ui/ScreenTarget.h"

namespace {

constexpr float kLanes[3] = {-1.4f, 0.0f, 1.4f};
// Ray heights: under a roll bar, across a low barrier, and at head height.
constexpr float kLow = 0.35f, kMid = 1.0f, kHigh = 1.7f;
// How long a roll keeps the runner under a bar.
constexpr double kLowRollSeconds = 0.72;

}  // namespace

RunnerBot* RunnerBot::Create() {
    platform::SceneObject* o = platform::Objects::Create("__RunnerBot__");
    o->KeepAcrossScenes();
    return o->AddBehaviour<RunnerBot>();
}

void RunnerBot::Register() {
    platform::TypeRegistry::Register<RunnerBot>("RunnerBot");
}

void RunnerBot::OnEnable() {
    Controller::OnWorldShifted.Connect(this, &RunnerBot::WorldShifted);
}

void RunnerBot::OnDisable() {
    Controller::OnWorldShifted.Disconnect(this, &RunnerBot::WorldShifted);
}

// What the bot remembers of the road moves back with it.
void RunnerBot::WorldShifted(float dz) {
    lastZ_ -= dz;
    jumpedFarZ_ -= dz;
    underBarUntilZ_ -= dz;
}

void RunnerBot::OnFrame() {
    if (releaseNext_) {
        platform::Input::QueuePointerUp({releaseAt_[0], releaseAt_[1]});
        releaseNext_ = false;
        return;
    }
    // A full-screen ad takes the screen: close it as a player would, once it can be closed.
    platform::FullScreenAdOverlay ad = platform::AdOverlay::FullScreen();
    if (ad.visible) {
        if (ad.closeAvailable) PressAt(ad.closeButton.Center());
        return;
    }
    Controller* c = Controller::instance.Get();
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (!c) {
        // The main menu: free run, then the road the game is set to.
        const char* level = Controller::targetRunnerLevelType == RunnerLevelType::Village ? "LevelVillage"
                            : Controller::targetRunnerLevelType == RunnerLevelType::Hutor ? "LevelHutor"
                                                                                          : "LevelCity";
        // A menu answers a press a moment later: pressing on meanwhile would press twice.
        if (platform::Time::GameTime() - menuPressed_ < kMenuPatience) return;
        if (Press(level) || Press("ButtonFreeRun")) menuPressed_ = platform::Time::GameTime();
        return;
    }
    if (!StaticParams::isGameOver && runner) {
        if (!running_) {
            running_ = true;
            answered_ = false;
            ++runs;
            lastZ_ = runner->Object().Position().z;
        }
        float z = runner->Object().Position().z;
        distance += std::max(0.0f, z - lastZ_);
        lastZ_ = z;
        Drive(*runner);
        return;
    }
    if (running_) {
        running_ = false;
        ++deaths;
        overSince_ = platform::Time::GameTime();
    }
    // A finished task's message waits for its OK over everything, as it would for a player.
    if (platform::Time::GameTime() - menuPressed_ >= kMenuPatience && Press("ButtonPanelTaskConfirm")) {
        menuPressed_ = platform::Time::GameTime();
        return;
    }
    if (c->currentGameMenu == GameMenu::shopPlayer && c->loadPercent == 100 &&
        platform::Time::GameTime() - menuPressed_ >= kMenuPatience && Press("ButtonPlay_players"))
        menuPressed_ = platform::Time::GameTime();
    if (c->currentGameMenu != GameMenu::game) return;
    // The game-over screen: continue by video every other time, skip the other times, and leave by
    // the shop button when no video comes.
    const double over = platform::Time::GameTime() - overSince_;
    if (over > 1.0 && !answered_) {
        answered_ = Press(deaths % 2 == 1 ? "ButtonWatchVideo" : "ButtonSkipVideo");
    } else if (over > 4.0) {
        if (Press("ButtonMenu")) answered_ = false;
    }
}

bool RunnerBot::Press(const char* button) {
    glm::vec2 at;
    if (!platform::FindScreenTarget(button, at)) return false;
    PressAt(at);
    return true;
}

void RunnerBot::PressAt(glm::vec2 at) {
    platform::Input::QueuePointerDown(at);
    releaseAt_[0] = at.x;
    releaseAt_[1] = at.y;
    releaseNext_ = true;
}

int RunnerBot::LaneOf(float x) const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(kLanes[i] - x) < std::abs(kLanes[best] - x)) best = i;
    return best;
}

RunnerBot::Sight RunnerBot::Look(float laneX, float fromZ, float range) const {
    Sight nearest;
    platform::Collider* seen = nullptr;
    for (float y : {kLow, kMid, kHigh}) {
        platform::RaycastHit hit;
        platform::Ray ray{glm::vec3(laneX, y, fromZ), glm::vec3(0, 0, 1)};
        if (!platform::Physics::Raycast(ray, range, hit, false)) continue;
        if (!hit.collider || !hit.collider->Object().CompareTag("Obstacle")) continue;
        if (hit.distance < nearest.distance) {
            nearest.distance = hit.distance;
            seen = hit.collider;
        }
    }
    if (!seen) return nearest;
    platform::Bounds b = seen->Bounds();
    nearest.length = b.max.z - b.min.z;
    if (b.max.y < 1.25f)
        nearest.kind = Kind::Jump;
    else if (b.min.y > 0.8f)
        nearest.kind = Kind::Roll;
    else
        nearest.kind = Kind::Block;
    return nearest;
}

float RunnerBot::PowerUpAhead(float laneX, float fromZ, float range) const {
    float nearest = 1e9f;
    for (float y : {kMid, kHigh}) {
        // Candies float in the lanes too: look past them.
        float z = fromZ;
        for (int seen = 0; seen < 12; ++seen) {
            platform::RaycastHit hit;
            platform::Ray ray{glm::vec3(laneX, y, z), glm::vec3(0, 0, 1)};
            if (!platform::Physics::Raycast(ray, fromZ + range - z, hit, true) || !hit.collider) break;
            if (hit.collider->Object().CompareTag("Bonus")) {
                nearest = std::min(nearest, hit.point.z - fromZ);
                break;
            }
            if (!hit.collider->isTrigger) break;  // an obstacle hides what is behind it
            z = hit.collider->Bounds().max.z + 0.01f;
        }
    }
    return nearest;
}

void RunnerBot::Drive(PlayerMoveVer3& runner) {
    glm::vec3 p = runner.Object().Position();
    const float speed = runner.speedMoveForvard * StaticParams::speedMultiplyer;
    const float range = std::max(30.0f, speed * 1.6f);
    const float front = p.z + 0.4f;
    const int lane = LaneOf(runner.wantedPosition.x);
    Sight sights[3];
    for (int i = 0; i < 3; ++i)
        sights[i] = Look(kLanes[i], front, range);

    // A lane is good when nothing blocks it before a lane change could still be made.
    const float danger = speed * 0.9f + 6.0f;
    auto blocked = [&](int i) { return sights[i].kind == Kind::Block && sights[i].distance < danger; };
    // A barrier or a bar just ahead in the lane beside leaves no time to step over and then jump or
    // roll: step once it is behind.
    const float tooNear = speed * 0.35f + 2.0f;
    auto score = [&](int i) {
        if (blocked(i)) return -1.0f;
        if (i != lane && sights[i].kind != Kind::None && sights[i].distance < tooNear) return -1.0f;
        return sights[i].kind == Kind::None ? 1e6f
                                            : sights[i].distance + (sights[i].kind == Kind::Block ? 0 : 40);
    };
    const bool underBar = p.z - 0.4f < underBarUntilZ_;
    if (!underBar && (blocked(lane) || (sights[lane].kind != Kind::None && sights[lane].distance < danger))) {
        int best = lane;
        for (int step : {-1, 1}) {
            int next = lane + step;
            if (next < 0 || next > 2) continue;
            if (score(next) > score(best) + 0.5f) best = next;
        }
        // Two lanes over when the neighbour only leads there.
        if (best == lane && blocked(lane) && lane != 1 && !blocked(1) && score(2 - lane) > score(lane))
            best = 1;
        if (best < lane) {
            runner.Left();
            return;
        }
        if (best > lane) {
            runner.Right();
            return;
        }
    }
    // With nothing to dodge, go for a power-up in a neighbouring lane that is clear up to it.
    if (!underBar && p.y < 0.08f && (sights[lane].kind == Kind::None || sights[lane].distance > danger)) {
        for (int step : {-1, 1}) {
            int next = lane + step;
            if (next < 0 || next > 2) continue;
            float bonus = PowerUpAhead(kLanes[next], front, range);
            // A barrier or a bar on the way is fine: it is jumped or rolled under as usual.
            bool clear = sights[next].kind == Kind::None || sights[next].distance > bonus + 8 ||
                         (sights[next].kind != Kind::Block && sights[next].distance > 15);
            if (bonus < range && bonus > 4 && clear) {
                step < 0 ? runner.Left() : runner.Right();
                return;
            }
        }
    }
    const Sight& ahead = sights[lane];
    const bool grounded = p.y < 0.08f;
    // A long jump at speed would land on the next row: once the obstacle is cleared, come down.
    if (airborneOverObstacle_ && !grounded && p.z - 0.4f > jumpedFarZ_ + 0.3f) {
        airborneOverObstacle_ = false;
        StartRoll(runner);
        return;
    }
    if (grounded && airborneOverObstacle_ && p.z - 0.4f > jumpedFarZ_) airborneOverObstacle_ = false;
    if (ahead.kind == Kind::Jump && grounded && !underBar && ahead.distance < speed * 0.3f + 1.2f) {
        runner.Jump();
        airborneOverObstacle_ = true;
        jumpedFarZ_ = front + ahead.distance + ahead.length;
    } else if (ahead.kind == Kind::Roll && ahead.distance < speed * 0.22f + 1.5f) {
        // A roll keeps the runner low for about 0.75 s: roll again when this one ends too soon.
        const double sinceRoll = platform::Time::GameTime() - rollStarted_;
        const float toPass = (ahead.distance + ahead.length + 0.8f) / std::max(speed, 1.0f);
        if (sinceRoll + toPass > kLowRollSeconds) StartRoll(runner);
        underBarUntilZ_ = std::max(underBarUntilZ_, front + ahead.distance + ahead.length + 0.5f);
    }
}

void RunnerBot::StartRoll(PlayerMoveVer3& runner) {
    runner.Roll();
    rollStarted_ = platform::Time::GameTime();
}
