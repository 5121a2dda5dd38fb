#include "game/pickups/CollectEffect.h"

#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/physics/Collider.h"

namespace pickups {

bool IsRunner(const platform::Collider& other) {
    return other.Object().CompareTag("Player");
}

platform::SceneObject* Runner() {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    return runner ? &runner->Object() : nullptr;
}

void ShowCollectEffect(const platform::ObjectRef& effect, const platform::Collider& runnerVolume) {
    platform::SceneObject* source = effect.Get();
    // A pick-up with no effect set simply shows none; its handler carries on.
    if (!source) return;
    platform::SceneObject* copy = platform::Objects::Instantiate(
        *source, runnerVolume.Object().Position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    platform::Objects::Destroy(copy, 2);
}

}  // namespace pickups
