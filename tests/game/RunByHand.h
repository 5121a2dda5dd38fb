// A run of the real game scene started with the Play button, its runner held where it stands so
// pick-ups can be dropped where it will touch them.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "tests/game/GameHarness.h"

class PlayerMoveVer3;

namespace testing_support {

// Loads "Game_Runner" to the character shop and presses Play; the runner has landed on the road and
// does not move forward.
PlayerMoveVer3* StartRunByHand(GameHarness& game);
// A copy of the template at that path, at a world position.
platform::SceneObject* Drop(const std::string& path, glm::vec3 position);
// A copy of the power-up template where the runner stands, so the next physics step collects it.
platform::SceneObject* DropOnRunner(const std::string& path);

}  // namespace testing_support
