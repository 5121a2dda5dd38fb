#include "game/state/StaticParams.h"

#include "platform/core/TypeRegistry.h"

const char* StaticParams::SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::Game_DL:
            return "Game_DL";
        case Scenes::Game_match:
            return "Game_match";
        case Scenes::Game_Runner:
            return "Game_Runner";
        case Scenes::LevelRunnerSelect:
            return "LevelRunnerSelect";
        case Scenes::mainmenu:
            return "mainmenu";
        case Scenes::map:
            return "map";
        case Scenes::Preload:
            return "Preload";
    }
    return "";
}

void StaticParams::Register() {
    platform::TypeRegistry::Register<StaticParams>("StaticParams")
        .Statics(&isGameOver, &player, &isSound, &coinsMultiplyer, &scoreMultiplyer, &scoreInMemory, &score,
                 &speedMultiplyer);
}
