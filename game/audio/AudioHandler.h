// One sound in play, on a scene object of its own: it starts on its first frame and tells whoever
// listens when a non-looping clip has played to its end, so that the pool can remove it.
#pragma once

#include <functional>

#include "game/audio/StreamGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

namespace Qesk {

class AudioHandler : public platform::Behaviour {
  public:
    static void Register();

    using Action = std::function<void(AudioHandler*)>;

    AudioHandler() = default;
    // Settings only: a copy has its own source and no subscribers.
    AudioHandler(const AudioHandler& other);

    // Raised once, when a clip that does not loop has played its length.
    platform::Signal<AudioHandler*> OnSoundCompleted;
    platform::Ref<platform::AudioSource> aus;
    StreamGroup curStreamGroup = StreamGroup::FX;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Plays now rather than on the first frame; later calls do nothing. Ends a chain of calls.
    AudioHandler* Start();
    AudioHandler* Loop(bool _loop);
    AudioHandler* Group(StreamGroup group);

    // The clip's length in seconds; 0 without a clip.
    explicit operator float() const;

    // The clip of the source, or none.
    const platform::AudioClip* Clip() const;
    // Playing or paused: the sound has not ended.
    bool InPlay() const;

  private:
    platform::Routine WaitCompletion(float seconds);
    void Complete();

    platform::RoutineHandle completion_;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace Qesk
