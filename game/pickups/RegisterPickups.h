// Registers the pick-up behaviours with the engine.
#pragma once

void RegisterPickups();
