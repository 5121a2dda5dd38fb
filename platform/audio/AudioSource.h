// Plays a clip on a scene object: play, stop, pause, looping, volume and pitch. A source set to play on
// create starts whenever it is enabled; disabling or destroying it stops the sound. Its playing time
// runs on real time, so a clip that is not looping ends by itself.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"

namespace platform {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only; the copy is silent until played

    AudioClip* Clip() const { return clip_; }
    // Changing the clip stops what was playing.
    void SetClip(AudioClip* clip);

    void Play();  // from the start, even when already playing
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;  // false while paused and once the clip has ended
    bool IsPaused() const;
    float Time() const;  // seconds into the clip

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool PlayOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }

    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    AudioSystem& System() const;
    // The voice, if it still belongs to the current mixer.
    VoiceId LiveVoice() const;

    AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool playOnCreate_ = true;
    VoiceId voice_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
