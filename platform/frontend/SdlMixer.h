// The audio module's mixer on the sound device: the voices are mixed (volume, pitch by resampling,
// loops, pauses) on the device's thread, through SDL2_mixer's output hook. Voices that reach their end
// are dropped at the next Advance, so the game sees a sound stop at a frame boundary, as with the
// headless mixer.
#pragma once

#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceMix.h"

namespace platform {

class SdlMixer : public AudioMixer {
  public:
    // Output of `rate` frames a second with `channels` interleaved channels.
    SdlMixer(int rate, int channels);
    ~SdlMixer() override;

    // Feeds the open SDL2_mixer device from this mixer, until Detach.
    void Attach();
    void Detach();
    // Mixes the next `frames` frames into `out` (overwriting it); the device calls this, tests too.
    void Mix(float* out, size_t frames);

    VoiceId Start(const VoiceStart& voice) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetMasterVolume(float volume) override;
    VoiceState State(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t VoiceCount() const override;
    void Advance(float realSeconds) override;

  private:
    static void Hook(void* self, unsigned char* stream, int bytes);

    int rate_, channels_;
    unsigned short format_ = 0;
    mutable std::mutex mutex_;  // the device's thread mixes while the frame thread changes voices
    VoiceMix voices_;
    std::vector<float> scratch_;
    bool attached_ = false;
};

}  // namespace platform
