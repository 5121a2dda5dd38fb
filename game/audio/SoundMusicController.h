// The background music, one random track after another, and the game's one sound switch (stored
// "isSound": 0 on, 1 off) that silences music and effects together. Lives for the whole process.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class SoundMusicController : public platform::Behaviour {
  public:
    static inline std::vector<platform::AudioClip*> list_font_music;
    // The share of the music's volume left while a run is paused.
    static inline float duck = 1;
    platform::Ref<platform::AudioSource> audioSource;
    float baseVolume = 1;  // the source's own, which the player's music volume scales

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    static void SwotchON_OFFSound();
    static void Register();
};
