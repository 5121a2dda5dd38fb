// What the game scene shows, and the road types (each names its folder under "Sections/").
#pragma once

#include <cstdint>

enum class GameMenu : int32_t { shopPlayer = 0, shopBonus = 1, game = 2 };

enum class RunnerLevelType : int32_t { none = 0, City = 1, Village = 2, Hutor = 3 };

const char* RunnerLevelTypeName(RunnerLevelType type);
const char* GameMenuName(GameMenu menu);
// Lets data files and options write both enumerations by name.
void RegisterRunTypeNames();
