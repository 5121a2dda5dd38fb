#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// voice_ and generation_ stay at their defaults: with a copied id, stopping the copy would silence
// the original. A new setting must be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      playOnCreate_(other.playOnCreate_) {}

AudioSystem& AudioSource::System() const {
    return Object().GetEngine().System<AudioSystem>();
}

VoiceId AudioSource::LiveVoice() const {
    // Tested first, so a source without a voice answers without reaching through its object for
    // the engine.
    if (voice_ == 0) return 0;
    return generation_ == System().MixerGeneration() ? voice_ : 0;
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again leaves it playing. A different one is not started here; that
    // takes a call to Play.
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
}

void AudioSource::Play() {
    if (IsDestroyed() || !Enabled() || !Object().ActiveInHierarchy()) {
        Log::Warning("Audio source on \"{}\" cannot play while disabled or inactive", Object().Name());
        return;
    }
    // Comes before the clip check, so Play without a clip still ends the old sound.
    Stop();
    if (!clip_) return;
    VoiceStart start;
    start.clip = clip_;
    start.volume = volume_;
    start.pitch = pitch_;
    start.loop = loop_;
    start.position = Object().Position();
    AudioSystem& system = System();
    voice_ = system.StartVoice(start);
    generation_ = system.MixerGeneration();
}

void AudioSource::Stop() {
    if (VoiceId v = LiveVoice()) System().Mixer().Stop(v);
    // Cleared even when the voice was stale, so the old id is not looked up again.
    voice_ = 0;
}

void AudioSource::Pause() {
    if (VoiceId v = LiveVoice()) System().Mixer().SetPaused(v, true);
}

void AudioSource::UnPause() {
    if (VoiceId v = LiveVoice()) System().Mixer().SetPaused(v, false);
}

bool AudioSource::IsPlaying() const {
    VoiceId v = LiveVoice();
    return v != 0 && System().Mixer().State(v) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    VoiceId v = LiveVoice();
    return v != 0 && System().Mixer().State(v) == VoiceState::Paused;
}

float AudioSource::Time() const {
    VoiceId v = LiveVoice();
    return v != 0 ? System().Mixer().Time(v) : 0.0f;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (VoiceId v = LiveVoice()) System().Mixer().SetLoop(v, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (VoiceId v = LiveVoice()) System().Mixer().SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    // A negative speed becomes 0, which holds the voice in place rather than running it backwards.
    pitch_ = std::max(0.0f, pitch);
    if (VoiceId v = LiveVoice()) System().Mixer().SetPitch(v, pitch_);
}

void AudioSource::OnEnable() {
    if (playOnCreate_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register() {
    TypeRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("playOnCreate", &AudioSource::playOnCreate_);
}

}  // namespace platform
