/*
 * Hands over to the runner scene without waiting for input.
 */
#include "game/flow/Loader.h"

#include "platform/core/Objects.h"

void Loader::OnFirstFrame() {
    platform::Scenes::Load("Game_Runner");
}
