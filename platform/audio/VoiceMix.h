// The voices of a mixer that plays through a sound device, and their mixing into float frames: volume,
// pitch by resampling, loops and pauses. The desktop's and the browser's mixers both keep one. Not
// thread-safe: a mixer whose device mixes on its own thread locks around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

class VoiceMix {
  public:
    VoiceMix();

    // 0 when the clip cannot play (none, empty, no rate).
    VoiceId Start(const VoiceStart& voice);
    void Stop(VoiceId voice);
    void StopAll();
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    void SetMasterVolume(float volume);
    VoiceState State(VoiceId voice) const;
    float Time(VoiceId voice) const;
    size_t VoiceCount() const;

    // Mixes the next `frames` frames of `channels` interleaved channels at `rate` frames a second into
    // `out`, overwriting it. A voice that reaches its end stays, silent, until DropFinished.
    void Mix(float* out, size_t frames, int rate, int channels);
    // Drops the voices that reached their end: the mixer does it at a frame boundary, so the game sees
    // a sound stop between frames.
    void DropFinished();

  private:
    struct Pcm {
        int rate = 0, channels = 0;
        std::shared_ptr<const std::vector<int16_t>> samples;  // the clip's own, not a copy
        size_t Frames() const { return channels && samples ? samples->size() / size_t(channels) : 0; }
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Pcm> pcm;
        double position = 0;  // in frames of the clip
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, finished = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    VoiceId lastId_ = 0;
    float master_ = 1;
};

}  // namespace platform
