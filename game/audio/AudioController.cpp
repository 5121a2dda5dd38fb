#include "game/audio/AudioController.h"

#include <algorithm>

#include "platform/core/ClassStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace Qesk {
namespace {

// The catalogue points into one engine's resource cache and the sounds in play into its scene: when
// the last engine ends they are empty again, so a later engine in the same process starts afresh. Kept
// while the program starts, before any engine can fill them.
[[maybe_unused]] const bool kStaticsKept = [] {
    platform::ClassStatics::Keep(&AudioController::instance);
    platform::ClassStatics::Keep(&AudioController::list_srcClips);
    platform::ClassStatics::Keep(&AudioController::list_CurClips);
    return true;
}();

// The holder ends with the scene it was made in; a sound asked for later gets a holder in the
// scene of its own.
AudioController* Holder() {
    if (AudioController* c = AudioController::instance.Get()) return c;
    auto* c = platform::Objects::FindOfType<AudioController>();
    if (!c) c = platform::Objects::Create("__AUDIO__")->AddBehaviour<AudioController>();
    AudioController::instance = c;
    return c;
}

template <class Match>
int32_t StopWhere(Match match) {
    // Taken out of the list first: destroying an object calls into behaviours, which may play,
    // stop or destroy anything.
    std::vector<platform::Ref<AudioHandler>> chosen;
    std::erase_if(AudioController::list_CurClips, [&](const platform::Ref<AudioHandler>& ref) {
        AudioHandler* h = ref.Get();
        if (h && !match(*h)) return false;
        if (h) chosen.push_back(ref);
        return true;
    });
    int32_t stopped = 0;
    for (const auto& ref : chosen) {
        AudioHandler* h = ref.Get();
        if (!h) continue;
        if (platform::AudioSource* source = h->aus.Get()) source->Stop();
        ++stopped;
        h->Object().GetEngine().Destroy(&h->Object());
    }
    return stopped;
}

}  // namespace

void AudioController::Preload() {
    platform::Engine& engine = platform::Engine::Current();
    platform::Resources& resources = engine.GetResources();
    for (const char* folder : {"Sounds", "Sounds/NonLanguage"})
        for (platform::AudioClip* clip : resources.LoadAll<platform::AudioClip>(folder))
            list_srcClips.push_back(clip);
    engine.CreateObject("__AUDIO__")->AddBehaviour<AudioController>();
}

void AudioController::OnCreate() {
    instance = this;
}

AudioHandler* AudioController::Play(const std::string& name) {
    auto found = std::find_if(list_srcClips.begin(), list_srcClips.end(),
                              [&](const platform::AudioClip* clip) { return clip->Name() == name; });
    if (found == list_srcClips.end()) {
        platform::Log::Error("ЗВУК НЕ НАЙДЕН " + name);
        return nullptr;
    }
    AudioController* holder = Holder();
    platform::SceneObject* object = platform::Objects::Create("__SOUND[" + name + "]");
    auto* source = object->AddBehaviour<platform::AudioSource>();
    // The handler decides when the sound starts.
    source->SetPlayOnCreate(false);
    source->SetClip(*found);
    auto* handler = object->AddBehaviour<AudioHandler>();
    list_CurClips.emplace_back(handler);
    holder->StartWaitRemove(handler);
    return handler;
}

int32_t AudioController::StopSound(const std::string& snd_name) {
    return StopWhere([&](const AudioHandler& h) {
        const platform::AudioClip* clip = h.Clip();
        return clip && clip->Name() == snd_name;
    });
}

void AudioController::Release(StreamGroup group) {
    StopWhere([group](const AudioHandler& h) { return h.curStreamGroup == group; });
}

void AudioController::Release(bool /*leave_music*/) {
    // Everything goes, music too, whatever the caller asked.
    StopWhere([](const AudioHandler&) { return true; });
}

bool AudioController::IsSoundPlaying(const std::string& _clipName) {
    for (const auto& ref : list_CurClips) {
        const AudioHandler* h = ref.Get();
        if (!h) continue;
        const platform::AudioSource* source = h->aus.Get();
        if (source && source->Clip() && source->Clip()->Name() == _clipName && source->IsPlaying())
            return true;
    }
    return false;
}

void AudioController::StartWaitRemove(AudioHandler* auh) {
    auh->OnSoundCompleted.Connect(this, &AudioController::Auh_OnSoundCompleted);
}

void AudioController::Auh_OnSoundCompleted(AudioHandler* _auh) {
    _auh->OnSoundCompleted.Disconnect(this, &AudioController::Auh_OnSoundCompleted);
    Forget(_auh);
    _auh->Object().GetEngine().Destroy(&_auh->Object());
}

void AudioController::Forget(const AudioHandler* auh) {
    auto it = std::find_if(list_CurClips.begin(), list_CurClips.end(),
                           [auh](const platform::Ref<AudioHandler>& ref) { return ref.Id() == auh->Id(); });
    if (it != list_CurClips.end()) list_CurClips.erase(it);
}

void AudioController::Register() {
    platform::TypeRegistry::Register<AudioController>("Qesk.AudioController");
    // Start-up hooks are process-wide: a second registration would preload twice.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    platform::StartupHooks::AfterFirstScene(&AudioController::Preload);
}

}  // namespace Qesk
