// What every pick-up shares: telling the runner from other contacts, the runner's object that effects
// go on, and the short collect effect shown where the runner touched it.
#pragma once

#include "platform/core/SceneObject.h"

namespace platform {
class Collider;
}

namespace pickups {

bool IsRunner(const platform::Collider& other);
// The runner of the run; null outside one.
platform::SceneObject* Runner();
// A copy of `effect` a unit above the runner's touching volume, removed 2 s later.
void ShowCollectEffect(const platform::ObjectRef& effect, const platform::Collider& runnerVolume);

}  // namespace pickups
