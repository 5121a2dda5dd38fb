// The one harness of the game tests: every type registered, the log captured from the start, the
// build settings of a test run, a fresh in-memory store (a new install), the engine on the real assets
// (or a fixture folder), frames stepped at a fixed time, and the pointer and keys a player would use.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

struct GameOptions {
    std::filesystem::path assets = SPRINTWAY_ASSETS_DIR;
    // Over the test defaults (no server clock reachable, debug keys off).
    std::map<std::string, std::string> settings;
    int screenWidth = 1280, screenHeight = 720;
    uint64_t seed = 1;
};

// The real resources with the scenes of a test folder (default: tests/game/fixtures/scenes, which has
// "Empty"), for tests of templates that need no real scene.
std::filesystem::path RealResourcesWithScenes(const std::filesystem::path& scenes = {});

class GameHarness {
  public:
    static constexpr float kFrame = 1.0f / 60;

    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the first scene; false (with the reason in the log) when it cannot be loaded.
    bool Start(const std::string& scene);
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds (checked before each frame); false when it still does not after `frames`.
    bool StepUntil(const std::function<bool()>& done, int frames);

    // Presses and releases the pointer on the centre of the active UI object of that name, a frame each.
    // Fails the test when there is no such object on screen.
    void Click(std::string_view objectName);
    void TapKey(platform::Key key);
    // A press, a drag over `frames` frames, and a release.
    void Swipe(glm::vec2 from, glm::vec2 to, int frames = 4);

    platform::SceneObject* Find(std::string_view name) const;  // active or not, templates included
    std::vector<std::string> Errors() const;                   // error lines logged so far

    LogCapture log;  // first: it hears the engine from its start
    platform::Engine engine;
};

}  // namespace testing_support
