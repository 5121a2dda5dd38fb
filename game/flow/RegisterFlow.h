// Registers the game-flow types (run state, game controller) with the engine.
#pragma once

void RegisterFlow();
