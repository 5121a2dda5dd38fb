// Registers the road-section behaviours with the engine.
#pragma once

void RegisterTrack();
