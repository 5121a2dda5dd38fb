// The audio module's mixer in a browser: voices are mixed here (volume, pitch by resampling, loops,
// pauses) into the queue that the page's Web Audio output plays. One thread, so the frame mixes: each
// Advance tops the queue up to its lead, or, while the browser has not started sound yet, mixes the
// stretch of real time that passed and drops it, so voices end when they would have been heard to.
// Voices that reach their end are dropped at the next Advance, as with the desktop's mixer.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceMix.h"
#include "platform/webaudio/AudioFeed.h"

namespace platform {

class WebMixer : public AudioMixer {
  public:
    explicit WebMixer(std::shared_ptr<AudioFeed> feed);

    // Mixes the next `frames` frames into `out` (overwriting it), at the feed's rate and channels.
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

    // A frame longer than this drops the rest of its sound unmixed: a tab that comes back after
    // minutes does not mix them all at once.
    static constexpr float kLongestStretch = 1.0f;

  private:
    void MixInto(size_t frames, bool keep);

    std::shared_ptr<AudioFeed> feed_;
    VoiceMix voices_;
    std::vector<float> scratch_;
};

}  // namespace platform
