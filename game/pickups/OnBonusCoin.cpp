#include "game/pickups/OnBonusCoin.h"

void OnBonusCoin::OnCreate() {
    OnBonusGlobal::OnCreate();
    // Recorded once, before anything can move it.
    if (glm::dot(defaultPosition, defaultPosition) < 1e-10f) defaultPosition = Object().LocalPosition();
}
