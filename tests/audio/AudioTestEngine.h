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

namespace audio_test {

inline platform::EngineConfig Config() {
    platform::RegisterAudioTypes();
    platform::EngineConfig config;
    config.assets = std::string(SPRINTWAY_AUDIO_FIXTURES) + "/assets";
    return config;
}

struct AudioEngine {
    AudioEngine() : engine(Config()) {
        platform::Log::SetEcho(false);
        listener = platform::Log::AddListener(
            [this](const std::string& m, const std::string&, platform::LogType) { log.push_back(m); });
    }
    ~AudioEngine() {
        platform::Log::RemoveListener(listener);
        platform::Log::SetEcho(true);
    }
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
    std::string AllLog() const {
        std::string all;
        for (auto& l : log)
            all += l + "\n";
        return all;
    }

    platform::Engine engine;
    std::vector<std::string> log;
    int listener = 0;
};

}  // namespace audio_test
