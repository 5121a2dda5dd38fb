// A small general-purpose sound pool: a catalogue of clips found by exact name, and the sounds in
// play, each an AudioHandler, which can be stopped by name, by group or all at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/AudioHandler.h"
#include "game/audio/StreamGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace Qesk {

class AudioController : public platform::Behaviour {
  public:
    static void Register();

    static inline platform::Ref<AudioController> instance;
    static inline std::vector<platform::AudioClip*> list_srcClips;
    static inline std::vector<platform::Ref<AudioHandler>> list_CurClips;

    // Fills the catalogue from "Sounds" and "Sounds/NonLanguage" and makes the holder "__AUDIO__".
    // Runs once, after the first scene has loaded.
    static void Preload();

    void OnCreate() override;

    // A new handler for the clip of exactly that name, silent until its first frame; none when the
    // catalogue has no such clip.
    static AudioHandler* Play(const std::string& name);
    // Stops every handler of that clip; returns how many.
    static int32_t StopSound(const std::string& snd_name);
    // Stops every handler, music included.
    static void Release(bool leave_music);
    static void Release(StreamGroup group);
    static bool IsSoundPlaying(const std::string& _clipName);

    void StartWaitRemove(AudioHandler* auh);
    void Auh_OnSoundCompleted(AudioHandler* _auh);

    // A handler that ends leaves the list, however it ended.
    static void Forget(const AudioHandler* auh);
};

}  // namespace Qesk
