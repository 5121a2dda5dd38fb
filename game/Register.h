// Registers every behaviour type of the game under its literal name, once.
#pragma once

void RegisterGame();
