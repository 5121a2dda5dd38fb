/*
 * Calls each effect's own Register in turn, so a new effect needs its include and one more line
 * here.
 */
#include "game/effects/RegisterEffects.h"

#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"

void RegisterEffects() {
    OnPlayerCoinsX2::Register();
    OnPlayerScoreX2::Register();
    OnPlayerShield::Register();
    OnPlayerTurbo::Register();
    MagnetController::Register();
}
