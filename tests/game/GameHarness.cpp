#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "app/sprintway/Modules.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/ScreenTarget.h"

namespace testing_support {
namespace {

platform::EngineConfig Prepare(const GameOptions& options) {
    sprintway::RegisterModules();
    platform::StoredValues::Close();  // an empty store in memory: a fresh install
    platform::BuildSettings::Clear();
    platform::BuildSettings::Set("serverTime.url", "unsupported://nowhere");  // fails at once
    for (auto& [key, value] : options.settings)
        platform::BuildSettings::Set(key, value);
    platform::Device::SetScreenSize(options.screenWidth, options.screenHeight);
    platform::Device::ResetQuit();
    platform::EngineConfig config;
    config.assets = options.assets;
    config.seed = options.seed;
    return config;
}

}  // namespace

std::filesystem::path RealResourcesWithScenes(const std::filesystem::path& scenes) {
    namespace fs = std::filesystem;
    fs::path source = scenes.empty() ? fs::path(SPRINTWAY_SOURCE_DIR) / "tests/game/fixtures/scenes" : scenes;
    fs::path folder = fs::temp_directory_path() / ("sprintway-game-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(std::hash<std::string>{}(source.string())));
    std::error_code ec;
    if (!fs::exists(folder / "resources", ec)) {
        fs::create_directories(folder);
        fs::create_directory_symlink(source, folder / "scenes", ec);
        fs::create_directory_symlink(fs::path(SPRINTWAY_ASSETS_DIR) / "resources", folder / "resources", ec);
        // Gone when the test program ends.
        static std::vector<fs::path> made;
        static struct Cleanup {
            ~Cleanup() {
                for (auto& f : made)
                    fs::remove_all(f);
            }
        } cleanup;
        made.push_back(folder);
    }
    return folder;
}

GameHarness::GameHarness(GameOptions options) : engine(Prepare(options)) {}

GameHarness::~GameHarness() {
    engine.Quit();
    platform::BuildSettings::Clear();
}

bool GameHarness::Start(const std::string& scene) {
    return engine.Start(scene);
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine.Step(kFrame);
}

void GameHarness::StepSeconds(float seconds) {
    Step(static_cast<int>(seconds / kFrame + 0.5f));
}

bool GameHarness::StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void GameHarness::Click(std::string_view objectName) {
    glm::vec2 centre;
    if (!platform::FindScreenTarget(objectName, centre)) {
        ADD_FAILURE() << "no active UI object \"" << objectName << "\" on screen to click";
        return;
    }
    platform::Input::QueuePointerDown(centre);
    Step();
    platform::Input::QueuePointerUp(centre);
    Step();
}

void GameHarness::TapKey(platform::Key key) {
    platform::Input::QueueKeyTap(key);
    Step();
}

void GameHarness::Swipe(glm::vec2 from, glm::vec2 to, int frames) {
    platform::Input::QueuePointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        platform::Input::QueuePointerMove(from + (to - from) * (float(i) / float(frames)));
        Step();
    }
    platform::Input::QueuePointerUp(to);
    Step();
}

platform::SceneObject* GameHarness::Find(std::string_view name) const {
    return platform::Objects::FindIncludingInactive(name);
}

std::vector<std::string> GameHarness::Errors() const {
    std::vector<std::string> errors;
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.types[i] == platform::LogType::Error) errors.push_back(log.lines[i]);
    return errors;
}

}  // namespace testing_support
