// An engine over the render fixtures, with the render types registered, the log captured and the
// screen size put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/Register.h"
#include "tests/support/LogCapture.h"

namespace render_test {

inline platform::EngineConfig Config() {
    platform::RegisterRenderTypes();
    platform::EngineConfig config;
    config.assets = std::string(SPRINTWAY_RENDER_FIXTURES) + "/assets";
    return config;
}

struct RenderEngine {
    RenderEngine() : engine(Config()) {}
    ~RenderEngine() { platform::Device::SetScreenSize(1280, 720); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    std::string AllLog() const { return capture.All(); }

    testing_support::LogCapture capture;  // first: it hears the engine from its start
    platform::Engine engine;
    std::vector<std::string>& log = capture.lines;
};

}  // namespace render_test
