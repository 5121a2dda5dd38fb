// What game code asks of the UI's pointer handling, for the running engine: mainly whether the pointer
// is over the UI, so a swipe that starts on a button is not taken for a move.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UISystem.h"

namespace platform {

class EventSystem {
  public:
    static bool IsPointerOverUI() { return UISystem::Current().IsPointerOverUI(); }
    static SceneObject* Raycast(glm::vec2 screen) { return UISystem::Current().Raycast(screen); }
};

}  // namespace platform
