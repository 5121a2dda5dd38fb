// Registers the timed power-up behaviours with the engine.
#pragma once

void RegisterEffects();
