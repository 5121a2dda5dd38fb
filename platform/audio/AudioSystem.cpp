/*
 * Routes voice starts, master volume and frame time to whichever mixer is installed, and keeps
 * what must outlive a mixer: the volume, the generation and the last clock reading.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/NullMixer.h"
#include "platform/core/Engine.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), mixer_(std::make_unique<NullMixer>()), lastRealTime_(engine.TimeData().realTime) {}

AudioSystem::~AudioSystem() {
    mixer_->StopAll();
}

void AudioSystem::SetMixer(std::unique_ptr<AudioMixer> mixer) {
    // Null falls back to a NullMixer, so Mixer() has something to refer to.
    if (!mixer) mixer = std::make_unique<NullMixer>();
    mixer_->StopAll();
    mixer_ = std::move(mixer);
    // A new mixer knows nothing of the volume set earlier.
    mixer_->SetMasterVolume(master_);
    ++generation_;
}

VoiceId AudioSystem::StartVoice(const VoiceStart& voice) {
    VoiceId id = mixer_->Start(voice);
    if (id != 0) started_.Raise(voice);
    return id;
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = std::max(0.0f, volume);
    mixer_->SetMasterVolume(master_);
}

void AudioSystem::FrameBegin() {
    // Real time, not the frame time: audio ignores the time scale and the cap on long frames.
    double now = engine_.TimeData().realTime;
    // Subtracted as doubles, then narrowed, so small steps stay exact after long runs.
    mixer_->Advance(float(now - lastRealTime_));
    lastRealTime_ = now;
}

}  // namespace platform
