// An engine over the render fixtures, with the render types registered, the log captured and the
// screen size put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/Register.h"
#include "tests/support/TestEngine.h"

namespace render_test {

struct RenderEngine : testing_support::TestEngine {
    RenderEngine()
        : TestEngine({.assets = std::string(SPRINTWAY_RENDER_FIXTURES) + "/assets",
                      .modules = {platform::RegisterRenderTypes}}) {}
    ~RenderEngine() override { platform::Device::SetScreenSize(1280, 720); }
    void Frames(int n) { Step(n); }
    std::string AllLog() const { return log.All(); }
};

}  // namespace render_test
