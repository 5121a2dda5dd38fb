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
#include "tests/support/LogCapture.h"

namespace audio_test {

inline platform::EngineConfig Config() {
    platform::RegisterAudioTypes();
    platform::EngineConfig config;
    config.assets = std::string(SPRINTWAY_AUDIO_FIXTURES) + "/assets";
    return config;
}

struct AudioEngine {
    AudioEngine() : engine(Config()) {}
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    platform::AudioClip* Clip(const char* path) {
        return platform::Resources::Get().Load<platform::AudioClip>(path);
    }
    platform::NullMixer& Mixer() {
        return static_cast<platform::NullMixer&>(engine.System<platform::AudioSystem>().Mixer());
    }
    std::string AllLog() const { return capture.All(); }

    testing_support::LogCapture capture;  // first: it hears the engine from its start
    platform::Engine engine;
    std::vector<std::string>& log = capture.lines;
};

}  // namespace audio_test
