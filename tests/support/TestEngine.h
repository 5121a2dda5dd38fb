// The one engine of the tests: the types of the modules a test asks for registered, the log captured
// from the start, an engine over an assets folder, frames stepped at a fixed frame time, and the
// pointer and keys a player would use, each input given a frame of its own. Each folder's helper and
// the game harness are thin uses of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

struct TestEngineOptions {
    std::filesystem::path assets{};  // holds scenes/ and resources/
    // The modules' type registrations (platform::RegisterUITypes, ...); each is safe to call again.
    std::vector<std::function<void()>> modules{};
    // Anything else that has to be in place before the engine starts (after the modules).
    std::function<void()> prepare{};
    float frameTime = 1.0f / 60;
    uint64_t seed = 1;
};

class TestEngine {
  public:
    explicit TestEngine(TestEngineOptions options)
        : frameTime_(options.frameTime), engine(Config(std::move(options))) {}
    virtual ~TestEngine() = default;
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    float FrameTime() const { return frameTime_; }

    void Step(int frames = 1) { Step(frames, frameTime_); }
    void Step(int frames, float frameTime) {
        for (int i = 0; i < frames; ++i) {
            BeforeFrame();
            engine.Step(frameTime);
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frameTime_ + 0.5f)); }
    // Steps until `done` holds (checked before each frame); false when it still does not after `frames`.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Presses and releases the pointer at a screen point (pixels from the bottom left), a frame each.
    void Tap(glm::vec2 at) {
        platform::Input::QueuePointerDown(at);
        Step();
        platform::Input::QueuePointerUp(at);
        Step();
    }
    // A press, a drag over `frames` frames, and a release.
    void Swipe(glm::vec2 from, glm::vec2 to, int frames = 4) {
        platform::Input::QueuePointerDown(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            platform::Input::QueuePointerMove(from + (to - from) * (float(i) / float(frames)));
            Step();
        }
        platform::Input::QueuePointerUp(to);
        Step();
    }
    void TapKey(platform::Key key) {
        platform::Input::QueueKeyTap(key);
        Step();
    }

  protected:
    // Runs before every frame this engine steps.
    virtual void BeforeFrame() {}

  private:
    static platform::EngineConfig Config(TestEngineOptions options) {
        for (auto& registerTypes : options.modules)
            registerTypes();
        if (options.prepare) options.prepare();
        platform::EngineConfig config;
        config.assets = std::move(options.assets);
        config.seed = options.seed;
        return config;
    }

    float frameTime_;

  public:
    LogCapture log;  // before the engine: it hears the engine from its start
    platform::Engine engine;
};

}  // namespace testing_support
