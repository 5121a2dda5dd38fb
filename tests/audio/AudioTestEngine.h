// An engine over the audio fixtures, with the audio types registered and the log captured.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "tests/support/TestEngine.h"

namespace audio_test {

struct AudioEngine : testing_support::TestEngine {
    AudioEngine()
        : TestEngine({.assets = std::string(SPRINTWAY_AUDIO_FIXTURES) + "/assets",
                      .modules = {platform::RegisterAudioTypes}}) {}
    void Frames(int n, float dt = 1.0f / 60) { Step(n, dt); }
    platform::AudioClip* Clip(const char* path) {
        return platform::Resources::Get().Load<platform::AudioClip>(path);
    }
    platform::NullMixer& Mixer() {
        return static_cast<platform::NullMixer&>(engine.System<platform::AudioSystem>().Mixer());
    }
    std::string AllLog() const { return log.All(); }
};

}  // namespace audio_test
