// Registers every behaviour type of the game under its literal name, with its settings and start-up
// hooks: one line per type. Safe to call more than once.
#pragma once

void RegisterGame();
