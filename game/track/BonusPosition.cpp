#include "game/track/BonusPosition.h"

#include "platform/core/TypeRegistry.h"

void BonusPosition::Register() {
    platform::TypeRegistry::Register<BonusPosition>("BonusPosition");
}
