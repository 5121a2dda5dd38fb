#include "game/state/RunTypes.h"

#include "platform/core/FieldCodec.h"

const char* RunnerLevelTypeName(RunnerLevelType type) {
    switch (type) {
        case RunnerLevelType::City:
            return "City";
        case RunnerLevelType::Village:
            return "Village";
        case RunnerLevelType::Hutor:
            return "Hutor";
        default:
            return "none";
    }
}

const char* GameMenuName(GameMenu menu) {
    switch (menu) {
        case GameMenu::shopPlayer:
            return "shopPlayer";
        case GameMenu::shopBonus:
            return "shopBonus";
        case GameMenu::game:
            return "game";
    }
    return "?";
}

void RegisterRunTypeNames() {
    platform::EnumNames<GameMenu>::Set(
        {{"shopPlayer", GameMenu::shopPlayer}, {"shopBonus", GameMenu::shopBonus}, {"game", GameMenu::game}});
    platform::EnumNames<RunnerLevelType>::Set({{"none", RunnerLevelType::none},
                                               {"City", RunnerLevelType::City},
                                               {"Village", RunnerLevelType::Village},
                                               {"Hutor", RunnerLevelType::Hutor}});
}
