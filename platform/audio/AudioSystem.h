// The audio of one engine: owns the mixer (a NullMixer until the front end installs a device-backed one)
// and advances it by real time at the start of every frame, so sounds keep playing while the game is
// paused by a time scale of 0.
#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Signal.h"

namespace platform {

class Engine;

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioMixer& Mixer() { return *mixer_; }
    // Replaces the mixer; voices of the old one stop, and sources read as stopped.
    void SetMixer(std::unique_ptr<AudioMixer> mixer);
    // Changes whenever the mixer is replaced, so a voice id of the old one is never asked of the new.
    uint32_t MixerGeneration() const { return generation_; }

    // A voice through this system, so listeners hear about it.
    VoiceId StartVoice(const VoiceStart& voice);
    // Every voice started, by sources and one-shots: what a player would hear begin.
    Signal<const VoiceStart&>& VoiceStarted() { return started_; }

    float MasterVolume() const { return master_; }
    void SetMasterVolume(float volume);

    void FrameBegin() override;

  private:
    Engine& engine_;
    std::unique_ptr<AudioMixer> mixer_;
    uint32_t generation_ = 1;
    double lastRealTime_;
    float master_ = 1;
    Signal<const VoiceStart&> started_;
};

}  // namespace platform
