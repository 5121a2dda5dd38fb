// Sound effects by kind: each kind's clips are those under "Sounds/" whose names contain its name
// (music clips excepted). Every caller goes through the class-wide Play_ByType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class AudioClip;
}

enum class AuType : int32_t {
    coin = 0,
    bomb = 1,
    hit = 2,
    getitem = 3,
    slide = 4,
    magnet = 5,
    score = 6,
    shield = 7
};

const char* AuTypeName(AuType kind);

class SoundEffectsController : public platform::Behaviour {
  public:
    static inline std::vector<platform::AudioClip*> list_sound_effects;
    // Where the current run of candies stands on its scale (-1: none yet) and when its last one sounded.
    static inline int coinRunStep = -1;
    static inline double coinRunLast = 0;

    void OnCreate() override { LoadSounds(); }

    static void LoadSounds();
    // Plays one effect of the kind, while the sound is on.
    static void Play_ByType(AuType kind);
    static void Play_Random_By_Name(const std::string& name);
    static void Play_By_Name(const std::string& name);
    static platform::AudioClip* SelectRandom(const std::string& name);
    static platform::AudioClip* SelectSingle(const std::string& name);

    static void Register();
};
