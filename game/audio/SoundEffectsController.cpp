#include "game/audio/SoundEffectsController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/settings/GameSettings.h"
#include "game/state/StaticParams.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace {

constexpr float kVolume = 0.5f;

// Candies picked in quick succession climb a major pentatonic scale, so a row of them sounds like a run
// and not a drill; a pause starts it again from the bottom.
constexpr float kCoinRunGap = 0.6f;  // seconds
constexpr int kCoinSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};

// A null clip is a normal outcome here: it is what a search without a match hands over.
void PlayOnce(const platform::AudioClip* clip, float pitch = 1) {
    if (!clip || !StaticParams::isSound) return;
    platform::VoiceStart start;
    start.clip = clip;
    start.volume = kVolume * GameSettings::effectsVolume;
    start.pitch = pitch;
    start.positional = true;
    start.position = glm::vec3(0);
    platform::Audio::System().StartVoice(start);
}

float NextCoinPitch() {
    double now = platform::Time::GameTime();
    int& step = SoundEffectsController::coinRunStep;
    double& last = SoundEffectsController::coinRunLast;
    step = (step >= 0 && now - last <= kCoinRunGap) ? std::min(step + 1, int(std::size(kCoinSteps)) - 1) : 0;
    last = now;
    return platform::Exp2(float(kCoinSteps[step]) / 12.0f);
}

}  // namespace

const char* AuTypeName(AuType kind) {
    switch (kind) {
        case AuType::coin:
            return "coin";
        case AuType::bomb:
            return "bomb";
        case AuType::hit:
            return "hit";
        case AuType::getitem:
            return "getitem";
        case AuType::slide:
            return "slide";
        case AuType::magnet:
            return "magnet";
        case AuType::score:
            return "score";
        case AuType::shield:
            return "shield";
    }
    return "";
}

void SoundEffectsController::LoadSounds() {
    // The list is shared, so a second load would add each clip again and skew the random choice.
    if (!list_sound_effects.empty()) return;
    for (platform::AudioClip* clip : platform::Resources::Get().LoadAll<platform::AudioClip>("Sounds"))
        if (clip->Name().find("music") == std::string::npos) list_sound_effects.push_back(clip);
}

platform::AudioClip* SoundEffectsController::SelectSingle(const std::string& name) {
    for (platform::AudioClip* clip : list_sound_effects)
        if (clip->Name().find(name) != std::string::npos) return clip;
    return nullptr;
}

platform::AudioClip* SoundEffectsController::SelectRandom(const std::string& name) {
    std::vector<platform::AudioClip*> found;
    for (platform::AudioClip* clip : list_sound_effects)
        if (clip->Name().find(name) != std::string::npos) found.push_back(clip);
    // An empty list has no index to draw.
    if (found.empty()) return nullptr;
    return found[size_t(platform::Random::Range(0, int(found.size())))];
}

void SoundEffectsController::Play_ByType(AuType kind) {
    if (list_sound_effects.empty()) LoadSounds();
    std::string name = AuTypeName(kind);
    platform::AudioClip* clip = kind == AuType::slide ? SelectRandom(name) : SelectSingle(name);
    // NextCoinPitch moves the run on, so it is called only for a coin that will sound; with the
    // sound off the run stays where it was.
    PlayOnce(clip, kind == AuType::coin && clip && StaticParams::isSound ? NextCoinPitch() : 1.0f);
}

void SoundEffectsController::Play_Random_By_Name(const std::string& name) {
    PlayOnce(SelectRandom(name));
}

void SoundEffectsController::Play_By_Name(const std::string& name) {
    // The last match wins, where SelectSingle takes the first; this matters when several clip
    // names contain the same part.
    platform::AudioClip* last = nullptr;
    for (platform::AudioClip* clip : list_sound_effects)
        if (clip->Name().find(name) != std::string::npos) last = clip;
    PlayOnce(last);
}

void SoundEffectsController::Register() {
    platform::TypeRegistry::Register<SoundEffectsController>("SoundEffectsController")
        .Statics(&list_sound_effects, &coinRunStep, &coinRunLast);
}
