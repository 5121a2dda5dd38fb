#include "game/flow/StaticParams.h"

#include "platform/core/TypeRegistry.h"

void StaticParams::Register() {
    platform::TypeRegistry::Register<StaticParams>("StaticParams")
        .Statics(&isGameOver, &player, &isSound, &coinsMultiplyer, &scoreMultiplyer, &scoreInMemory, &score,
                 &speedMultiplyer);
}
