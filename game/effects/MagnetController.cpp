#include "game/effects/MagnetController.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/PowerUps.h"
#include "game/effects/StoredDuration.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

void MagnetController::OnFirstFrame() {
    // Added, not set: a magnet picked up during the last one's stop sequence left its time over.
    magmetTimer += float(StoredDuration(kPowerUps[kMagnet].durationKey, kPowerUps[kMagnet].defaultSeconds));
    if (PlayerMoveVer3* runner = StaticParams::player.Get())
        targetPlayer = &runner->Object();
    else
        targetPlayer = Object().Parent();
    playerHaveMagnet = true;
}

void MagnetController::OnFrame() {
    const float dt = platform::Time::DeltaTime();
    // Game over freezes the countdown, but the pull below goes on.
    if (playerHaveMagnet && !StaticParams::isGameOver) {
        magmetTimer -= dt;
        // The timer stays below zero during the wind-down, so without the IsRunning test each
        // frame would start another stop routine.
        if (magmetTimer < 0 && !stopping_.IsRunning()) stopping_ = StartRoutine(StopMagnet());
    }
    if (platform::SceneObject* target = targetPlayer.Get()) {
        const glm::vec3 to = target->Position();
        // At 60 frames a second a step is 14 / 60, about 0.23 units, and MoveTowards does not
        // overshoot. An item listed twice is moved twice and flies at double speed.
        for (const platform::ObjectRef& bonus : list_Bonuses)
            if (platform::SceneObject* o = bonus.Get())
                o->SetPosition(platform::MoveTowards(o->Position(), to, kPullSpeed * dt));
    }
    for (auto it = list_Bonuses.begin(); it != list_Bonuses.end(); ++it)
        if (!*it || !(*it)->ActiveInHierarchy()) {
            // erase invalidates the iterator, so the loop ends here and removes at most one entry
            // a frame; three items collected together take three frames to clear.
            list_Bonuses.erase(it);
            break;
        }
}

void MagnetController::OnTriggerEntry(platform::Collider& other) {
    if (!isMagnetActive) return;
    platform::SceneObject& o = other.Object();
    if (o.CompareTag("Bonus") || o.CompareTag("Coin")) list_Bonuses.emplace_back(&o);
}

platform::Routine MagnetController::StopMagnet() {
    SoundEffectsController::Play_By_Name(UiSounds::kPowerUpEnd);
    // Cleared before the wait so that OnTriggerEntry catches nothing new; otherwise fresh coins
    // could keep the list from emptying.
    isMagnetActive = false;
    // What is already caught keeps flying until it is collected.
    while (!list_Bonuses.empty())
        co_await platform::WaitEndOfFrame();
    list_Bonuses.clear();
    playerHaveMagnet = false;
    Object().SetActive(false);
    platform::Objects::Destroy(&Object());
}

void MagnetController::Register() {
    platform::TypeRegistry::Register<MagnetController>("MagnetController")
        .Statics(&playerHaveMagnet, &isMagnetActive, &magmetTimer);
}
