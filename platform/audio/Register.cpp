#include "platform/audio/Register.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Resources.h"

namespace platform {

void RegisterAudioTypes() {
    AudioSource::RegisterType();
    Resources::RegisterLoader(AudioClip::kExtension, LoadSoundFile);
}

}  // namespace platform
