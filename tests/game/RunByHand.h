// A run of the real game scene started by hand the way the Play button starts one: the shop hands
// over the runner, the run state says running, the runner plays "Run". Then pick-ups are dropped where
// the runner will touch them.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "tests/game/GameHarness.h"

class PlayerMoveVer3;

namespace testing_support {

// Loads "Game_Runner" to the character shop and starts a run; the runner has landed on the road.
PlayerMoveVer3* StartRunByHand(GameHarness& game);
// A copy of the template at that path, at a world position.
platform::SceneObject* Drop(const std::string& path, glm::vec3 position);
// A copy of the power-up template where the runner stands, so the next physics step collects it.
platform::SceneObject* DropOnRunner(const std::string& path);

}  // namespace testing_support
