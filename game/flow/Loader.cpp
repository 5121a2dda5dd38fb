#include "game/flow/Loader.h"

#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"

void Loader::OnFirstFrame() {
    platform::Scenes::Load("Game_Runner");
}

void Loader::Register() {
    platform::TypeRegistry::Register<Loader>("Loader");
}
