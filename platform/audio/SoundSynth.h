// Renders a sound recipe to mono PCM: each voice's tones through their oscillator and envelope, mixed,
// scaled by the master volume and clipped to [-1, 1].
#pragma once

#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace platform {

void RenderSound(const SoundRecipe& recipe, std::vector<float>& out);

}  // namespace platform
