#include "game/audio/AudioStartup.h"

#include "game/audio/AudioController.h"
#include "platform/core/Engine.h"

namespace Qesk {

void RegisterAudioPreload() {
    // Start-up hooks are process-wide: a second registration would preload twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::StartupHooks::AfterFirstScene(&AudioController::Preload);
}

}  // namespace Qesk
