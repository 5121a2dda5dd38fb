#include "platform/audio/Register.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Resources.h"

namespace platform {

void RegisterAudioTypes() {
    AudioSource::RegisterType();
    // A recipe renders from its file alone: the game's music (minutes of it) renders on every core.
    Resources::RegisterLoader(AudioClip::kExtension, LoadSoundFile, true);
}

}  // namespace platform
