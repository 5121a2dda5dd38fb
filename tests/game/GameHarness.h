// The one harness of the game tests, on the tests' engine: every type registered, the log captured
// from the start, the build settings of a test run, a new install (an empty in-memory store, a data
// folder of its own, the SDK stand-ins at their start), the engine on the real assets (or a fixture
// folder) with the systems the game runs with, frames stepped at a fixed time, the pointer and keys a
// player would use, and every sound that begins.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/NullMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

// This test process's id, for folders of tests that run side by side (getpid() under node is one
// number for every process).
long ProcessId();

struct GameOptions {
    std::filesystem::path assets = SPRINTWAY_ASSETS_DIR;
    // Over the test defaults (no server clock reachable, debug keys off), e.g. "serverTime.url".
    std::map<std::string, std::string> settings;
    int screenWidth = 1280, screenHeight = 720;
    // The device's language, whatever the machine's locale; the test may change it while it runs.
    std::string language = "English";
    uint64_t seed = 1;
};

// The real resources with the scenes of a test folder (default: tests/game/fixtures/scenes, which has
// "Empty"), for tests of templates that need no real scene.
std::filesystem::path RealResourcesWithScenes(const std::filesystem::path& scenes = {});
// The resources of a fixture folder (relative paths are under tests/game/fixtures) with the scenes of
// another (default as above), for tests whose data the real game does not have.
std::filesystem::path FixtureAssets(const std::filesystem::path& resources,
                                    const std::filesystem::path& scenes = {});

// A new install around the engine: a data folder of its own, and the SDK stand-ins and input at their
// start. Made before the engine, undone after it has ended.
struct FreshInstall {
    FreshInstall();
    ~FreshInstall();
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;
    std::filesystem::path dataFolder;
};

// Steps, taps, swipes and keys come from the tests' engine: Step, StepSeconds, StepUntil, Tap, TapKey,
// Swipe.
class GameHarness : private FreshInstall, public TestEngine {
  public:
    static constexpr float kFrame = 1.0f / 60;
    using LogWatcher = std::function<void(const std::string& message, platform::LogType type)>;

    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the first scene; false (with the reason in the log) when it cannot be loaded.
    bool Start(const std::string& scene);
    // Starts "Game_Runner" and steps until its loading has handed over to the character shop.
    bool LoadToShop();
    // Leaves the running scene for "Game_Runner" again, as the menus do, until the shop is back.
    bool RevisitShop();
    // A scene fades in from black, and the dark takes every touch until it is gone.
    bool StepUntilFadedIn(int frames = 600);

    // Presses and releases the pointer on the centre of the active UI object of that name, a frame each.
    // Fails the test when there is no such object on screen.
    void Click(std::string_view objectName);

    platform::SceneObject* Find(std::string_view name) const;  // active or not, templates included
    std::vector<std::string> Errors() const;                   // error lines logged so far

    // Called with every log line as it is logged (when the test needs the moment, not just the line),
    // until the harness ends.
    void WatchLog(LogWatcher watcher);
    // The clip names of every voice started so far, in order: what a player heard begin.
    const std::vector<std::string>& ClipsStarted() const { return clipsStarted_; }
    // The headless mixer, with the voices sounding now.
    platform::NullMixer& Mixer();
    // This run's own data folder (analytics, leaderboard, screenshots), removed at the end.
    const std::filesystem::path& DataFolder() const { return dataFolder; }

  private:
    bool StepUntilShop();
    void BeforeFrame() override;
    std::vector<std::string> clipsStarted_;
    std::vector<int> watchers_;

  public:
    // The ordinary start: "Preload", the main menu, "Free run" and the road of that level marker,
    // until the character shop is on screen.
    bool StartFromPreload(std::string_view level = "LevelCity");
    // The same once "Preload" has been started (or the main menu opened) by the test.
    bool FreeRunFromStartUp(std::string_view level = "LevelCity");
    // "Showing interstitial ad." lines so far: the interstitials a player has sat through.
    int InterstitialsShown() const;
    // Waits for the full-screen ad's close button to answer (at most `seconds`) and presses it.
    bool CloseFullScreenAd(float seconds = 30);
    // Today's crystal counts as found, so that an unsteered run about something else meets no crystal
    // (and no message for it) on the road. Needs the day known.
    void NoCrystalToday();

  private:
    void KeepCrystalOff();
    bool noCrystalToday_ = false;
};

}  // namespace testing_support
