// Where a named UI object is on the screen, for scripted clicks that survive layout changes.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

// The centre of the active object of that name with a laid-out, non-empty rectangle; false if none.
bool FindScreenTarget(std::string_view name, glm::vec2& centre);

}  // namespace platform
