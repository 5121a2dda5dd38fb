#include "game/audio/AudioHandler.h"

#include <algorithm>

#include "game/audio/AudioController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace Qesk {

AudioHandler::AudioHandler(const AudioHandler& other)
    : Behaviour(other), curStreamGroup(other.curStreamGroup) {}

void AudioHandler::OnCreate() {
    aus = Object().GetBehaviour<platform::AudioSource>();
}

void AudioHandler::OnFirstFrame() {
    Start();
}

void AudioHandler::OnDestroy() {
    AudioController::Forget(this);
}

AudioHandler* AudioHandler::Start() {
    if (started_ || IsDestroyed()) return this;
    platform::AudioSource* source = aus.Get();
    if (!source || !source->Clip()) return this;
    started_ = true;
    source->Play();
    if (!source->Loop()) completion_ = StartRoutine(WaitCompletion(source->Clip()->Length()));
    return this;
}

AudioHandler* AudioHandler::Loop(bool _loop) {
    platform::AudioSource* source = aus.Get();
    if (!source) return this;
    source->SetLoop(_loop);
    // A looping sound told to stop looping ends with the clip it is in; one told to loop is kept in
    // play by the completion wait itself.
    if (!_loop && started_ && !completed_ && !completion_.IsRunning() && InPlay())
        completion_ = StartRoutine(WaitCompletion(std::max(0.0f, float(*this) - source->Time())));
    return this;
}

AudioHandler* AudioHandler::Group(StreamGroup group) {
    curStreamGroup = group;
    return this;
}

AudioHandler::operator float() const {
    const platform::AudioClip* clip = Clip();
    return clip ? clip->Length() : 0.0f;
}

const platform::AudioClip* AudioHandler::Clip() const {
    platform::AudioSource* source = aus.Get();
    return source ? source->Clip() : nullptr;
}

bool AudioHandler::InPlay() const {
    platform::AudioSource* source = aus.Get();
    return source && (source->IsPlaying() || source->IsPaused());
}

platform::Routine AudioHandler::WaitCompletion(float seconds) {
    // The sound plays in real time, so a time scale must neither cut it short nor hold it back.
    co_await platform::WaitRealSeconds(seconds);
    // Paused, slowed or set to loop meanwhile: follow the sound itself.
    if (InPlay()) co_await platform::WaitWhile([this] { return InPlay(); });
    Complete();
}

void AudioHandler::Complete() {
    if (completed_) return;
    completed_ = true;
    OnSoundCompleted.Raise(this);
}

void AudioHandler::Register() {
    platform::TypeRegistry::Register<AudioHandler>("Qesk.AudioHandler")
        .Field("curStreamGroup", &AudioHandler::curStreamGroup);
}

}  // namespace Qesk
