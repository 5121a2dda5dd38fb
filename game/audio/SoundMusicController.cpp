#include "game/audio/SoundMusicController.h"

#include "game/settings/GameSettings.h"
#include "game/state/StaticParams.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

using platform::StoredValues;

void SoundMusicController::OnCreate() {
    Object().KeepAcrossScenes();
    StaticParams::isSound = StoredValues::GetInt("isSound") == 0;
    // The list is class-wide: filling it again would list the tracks twice.
    if (list_font_music.empty())
        for (platform::AudioClip* clip : platform::Resources::Get().LoadAll<platform::AudioClip>("Sounds"))
            if (clip->Name().find("music") != std::string::npos) list_font_music.push_back(clip);
}

void SoundMusicController::OnFirstFrame() {
    audioSource = Object().GetBehaviour<platform::AudioSource>();
    // Read before OnFrame first writes a scaled volume, which would otherwise be scaled again.
    if (audioSource) baseVolume = audioSource->Volume();
}

void SoundMusicController::OnFrame() {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (!StaticParams::isSound) {
        source->Stop();
        return;
    }
    // For example, 0.8 of its own, music volume 0.5 and duck 0.5 give 0.2.
    const float volume = baseVolume * GameSettings::musicVolume * duck;
    if (source->Volume() != volume) source->SetVolume(volume);
    if (source->IsPlaying() || list_font_music.empty()) return;
    // The draw ignores the previous track, so one may repeat.
    source->SetClip(list_font_music[size_t(platform::Random::Range(0, int(list_font_music.size())))]);
    // A looping source would never end its track, and the next one is chosen only when it does.
    source->SetLoop(false);
    source->Play();
}

void SoundMusicController::SwotchON_OFFSound() {
    if (StoredValues::GetInt("isSound") != 0) {
        StoredValues::SetInt("isSound", 0);
        StaticParams::isSound = true;
    } else {
        StoredValues::SetInt("isSound", 1);
        StaticParams::isSound = false;
    }
}

void SoundMusicController::Register() {
    platform::TypeRegistry::Register<SoundMusicController>("SoundMusicController")
        .Statics(&list_font_music, &duck);
}
