// The running engine's sound, for game code: one-shot clips at a point, the master volume, the mixer.
#pragma once

#include <glm/glm.hpp>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioClip;
class AudioSystem;

class Audio {
  public:
    // Plays the clip once at a world position and forgets it; no scene object is involved, so it
    // plays on across a scene switch. Returns the voice, 0 when there was nothing to play.
    static VoiceId PlayClipAtPoint(const AudioClip* clip, glm::vec3 position, float volume = 1);
    static bool IsPlaying(VoiceId voice);

    static float MasterVolume();
    static void SetMasterVolume(float volume);

    static AudioSystem& System();
    static AudioMixer& Mixer();
};

}  // namespace platform
