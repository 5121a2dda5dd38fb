#include "game/flow/StaticParams.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

platform::Routine StaticParams::AutoFade(float /*speed*/) {
    co_return;
}

platform::Routine StaticParams::AutoFade(std::string scene, bool /*needAds*/) {
    platform::Engine::Current().RequestScene(scene);
    co_return;
}

void StaticParams::Register() {
    platform::TypeRegistry::Register<StaticParams>("StaticParams")
        .Statics(&isGameOver, &player, &isSound, &coinsMultiplyer, &scoreMultiplyer, &scoreInMemory, &score,
                 &speedMultiplyer);
}
