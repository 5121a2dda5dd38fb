#include "game/audio/SoundEffectsController.h"

void SoundEffectsController::Play_ByType(AuType /*kind*/) {}
