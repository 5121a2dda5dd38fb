// Registers the audio module's behaviour types and the ".sound" loader; safe to call more than once.
#pragma once

namespace platform {

void RegisterAudioTypes();

}  // namespace platform
