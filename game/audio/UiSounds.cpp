#include "game/audio/UiSounds.h"

#include "game/audio/SoundEffectsController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace UiSounds {

void Register() {
    // Start-up hooks are process-wide, and the connection goes with each engine's class-wide state.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::StartupHooks::BeforeFirstScene([] {
        platform::Button::clicked.Connect([](platform::Button&) {
            if (SoundEffectsController::list_sound_effects.empty()) SoundEffectsController::LoadSounds();
            SoundEffectsController::Play_By_Name(kClick);
        });
    });
}

}  // namespace UiSounds
