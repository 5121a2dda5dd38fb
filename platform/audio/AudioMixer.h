// What the audio system needs from a sound output: start, stop and adjust voices (a clip in play) and ask
// how far along they are. The headless NullMixer keeps time by itself; the front end supplies one that
// plays through the sound device. Voice ids are never reused, so a stale id reads as stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

namespace platform {

class AudioClip;

using VoiceId = uint32_t;  // 0 is no voice
enum class VoiceState { Stopped, Playing, Paused };

struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;  // playback speed
    bool loop = false;
    bool positional = false;  // one-shots at a point; sources play flat
    glm::vec3 position{0};
    float time = 0;  // seconds into the clip to start at
};

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;

    // 0 when the voice cannot play (no clip, an empty clip).
    virtual VoiceId Start(const VoiceStart& voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Scales every voice; 0 silences without stopping.
    virtual void SetMasterVolume(float volume) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip; 0 once stopped.
    virtual float Time(VoiceId voice) const = 0;
    // Voices playing or paused.
    virtual size_t VoiceCount() const = 0;

    // Once a frame with the real seconds since the last: voices that reached their clip's end finish,
    // looping ones wrap.
    virtual void Advance(float realSeconds) = 0;
};

}  // namespace platform
