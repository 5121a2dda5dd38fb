// A mixer without a sound device: voices keep time as if heard, so headless runs and tests see sounds
// start, loop and end exactly when a player would.
#pragma once

#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

class NullMixer : public AudioMixer {
  public:
    struct Voice {
        VoiceId id = 0;
        VoiceStart start;
        float length = 0;  // the clip's, kept so a finished voice never touches the clip
        float time = 0;
        bool paused = false;
    };

    VoiceId Start(const VoiceStart& voice) override;
    void Stop(VoiceId voice) override;
    void StopAll() override { voices_.clear(); }
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetMasterVolume(float volume) override { master_ = volume; }

    VoiceState State(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t VoiceCount() const override { return voices_.size(); }
    void Advance(float realSeconds) override;

    // For tests: what is sounding now, and how many voices were ever started.
    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;
    float MasterVolume() const { return master_; }
    uint64_t StartedCount() const { return started_; }

  private:
    Voice* FindMutable(VoiceId voice);

    std::vector<Voice> voices_;
    VoiceId lastId_ = 0;
    uint64_t started_ = 0;
    float master_ = 1;
};

}  // namespace platform
