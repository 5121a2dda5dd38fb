// The stream group of a sound in play, so that effects, voice lines and music can be stopped apart.
#pragma once

#include <cstdint>

namespace Qesk {

enum class StreamGroup : int32_t { FX = 0, VOICE = 1, MUSIC = 2 };

}  // namespace Qesk
