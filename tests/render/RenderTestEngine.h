// An engine over the render fixtures, with the render types registered, the log captured and the
// screen size put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/Register.h"

namespace render_test {

inline platform::EngineConfig Config() {
    platform::RegisterRenderTypes();
    platform::EngineConfig config;
    config.assets = std::string(SPRINTWAY_RENDER_FIXTURES) + "/assets";
    return config;
}

struct RenderEngine {
    RenderEngine() : engine(Config()) {
        platform::Log::SetEcho(false);
        listener = platform::Log::AddListener(
            [this](const std::string& m, const std::string&, platform::LogType) { log.push_back(m); });
    }
    ~RenderEngine() {
        platform::Log::RemoveListener(listener);
        platform::Log::SetEcho(true);
        platform::Device::SetScreenSize(1280, 720);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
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

}  // namespace render_test
