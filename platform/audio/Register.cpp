#include "platform/audio/Register.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void RegisterAudioTypes() {
    AudioSource::Register();
    AudioClip::Register();
}

}  // namespace platform
