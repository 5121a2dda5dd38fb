#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <functional>

#include "app/sprintway/Modules.h"
#include "game/flow/Controller.h"
#include "game/tasks/TaskDays.h"
#include "game/tasks/Task_Crystals.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/SdkFrame.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/games/GamesServices.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/ScreenTarget.h"

namespace testing_support {
namespace {

TestEngineOptions Prepare(const GameOptions& options) {
    return {.assets = options.assets,
            .modules = {sprintway::RegisterModules},
            .prepare =
                [options] {
                    platform::StoredValues::Close();  // an empty store in memory: a fresh install
                    platform::BuildSettings::Clear();
                    platform::BuildSettings::Set("serverTime.url", "unsupported://nowhere");  // fails at once
                    for (auto& [key, value] : options.settings)
                        platform::BuildSettings::Set(key, value);
                    platform::Device::SetScreenSize(options.screenWidth, options.screenHeight);
                    platform::Device::SetSystemLanguage(options.language);
                    platform::Device::ResetQuit();
                },
            .frameTime = GameHarness::kFrame,
            .seed = options.seed};
}

// A temporary assets folder whose scenes and resources are links to the folders given; one per pair
// in a test program, gone when it ends.
std::filesystem::path LinkedAssets(const std::filesystem::path& scenes,
                                   const std::filesystem::path& resources) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() /
                      ("sprintway-game-" + std::to_string(ProcessId()) + "-" +
                       std::to_string(std::hash<std::string>{}(scenes.string() + "\n" + resources.string())));
    std::error_code ec;
    if (!fs::exists(folder / "resources", ec)) {
        fs::create_directories(folder);
        fs::create_directory_symlink(scenes, folder / "scenes", ec);
        fs::create_directory_symlink(resources, folder / "resources", ec);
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

std::filesystem::path FixturesFolder() {
    return std::filesystem::path(SPRINTWAY_SOURCE_DIR) / "tests/game/fixtures";
}

std::filesystem::path ScenesOrDefault(const std::filesystem::path& scenes) {
    return scenes.empty() ? FixturesFolder() / "scenes" : scenes;
}

}  // namespace

std::filesystem::path RealResourcesWithScenes(const std::filesystem::path& scenes) {
    return LinkedAssets(ScenesOrDefault(scenes), std::filesystem::path(SPRINTWAY_ASSETS_DIR) / "resources");
}

std::filesystem::path FixtureAssets(const std::filesystem::path& resources,
                                    const std::filesystem::path& scenes) {
    return LinkedAssets(ScenesOrDefault(scenes),
                        resources.is_absolute() ? resources : FixturesFolder() / resources);
}

FreshInstall::FreshInstall() {
    static int made = 0;
    dataFolder = std::filesystem::temp_directory_path() /
                 ("sprintway-data-" + std::to_string(ProcessId()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    platform::Device::SetDataFolder(dataFolder);
    platform::AdNetwork::Reset();
    platform::GamesServices::Reset();
    platform::Input::Reset();
}

FreshInstall::~FreshInstall() {
    platform::AdNetwork::Reset();
    platform::GamesServices::Reset();  // closes the leaderboard file in the folder
    platform::Input::Reset();
    platform::Device::SetSystemLanguage("");
    platform::Device::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}

GameHarness::GameHarness(GameOptions options) : TestEngine(Prepare(options)) {
    // The systems the game runs with.
    engine.System<platform::SdkFrame>();
    engine.System<platform::AudioSystem>().VoiceStarted().Connect([this](const platform::VoiceStart& v) {
        clipsStarted_.push_back(v.clip ? v.clip->Name() : "<no clip>");
    });
}

GameHarness::~GameHarness() {
    // Watchers go before Quit: they may refer to test locals declared after the harness, which are
    // already destroyed, and a line logged while quitting would call them.
    for (int id : watchers_)
        platform::Log::RemoveListener(id);
    engine.Quit();
    platform::BuildSettings::Clear();
}

bool GameHarness::Start(const std::string& scene) {
    return engine.Start(scene);
}

bool GameHarness::LoadToShop() {
    return Start("Game_Runner") && StepUntilShop();
}

bool GameHarness::RevisitShop() {
    if (!engine.RequestScene("Game_Runner")) return false;
    // Lets the request take effect. Without this frame, StepUntilShop would look at the old
    // controller, still at 100 percent, and return at once.
    Step();
    return StepUntilShop();
}

bool GameHarness::StepUntilShop() {
    bool loaded = StepUntil(
        [] {
            // The instance can be null between scenes, and 100 percent alone is not enough, since
            // the panel may still cover the shop. The limit of 600 frames is 10 s of game time.
            Controller* c = Controller::instance.Get();
            return c && c->loadPercent == 100 && c->goPanelLoading && !c->goPanelLoading->ActiveSelf();
        },
        600);
    Step();
    return loaded && StepUntilFadedIn();
}

bool GameHarness::StepUntilFadedIn(int frames) {
    // Returns true without stepping when no fade is there.
    return StepUntil([] { return platform::Objects::Find("AutoFade") == nullptr; }, frames);
}

void GameHarness::BeforeFrame() {
    KeepCrystalOff();
}

void GameHarness::Click(std::string_view objectName) {
    glm::vec2 centre;
    if (!platform::FindScreenTarget(objectName, centre)) {
        // Marks the test as failed but lets it run on; no frame is stepped, and the unset `centre`
        // is not used.
        ADD_FAILURE() << "no active UI object \"" << objectName << "\" on screen to click";
        return;
    }
    Tap(centre);
}

platform::SceneObject* GameHarness::Find(std::string_view name) const {
    return platform::Objects::FindIncludingInactive(name);
}

std::vector<std::string> GameHarness::Errors() const {
    std::vector<std::string> errors;
    // `lines` and `types` run in parallel, one entry each per logged line.
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.types[i] == platform::LogType::Error) errors.push_back(log.lines[i]);
    return errors;
}

void GameHarness::WatchLog(LogWatcher watcher) {
    // The id is kept so the destructor can remove the listener.
    watchers_.push_back(platform::Log::AddListener(
        [watcher = std::move(watcher)](const std::string& m, const std::string&, platform::LogType type) {
            watcher(m, type);
        }));
}

platform::NullMixer& GameHarness::Mixer() {
    // The cast is unchecked: it holds only while the audio system runs on the headless mixer.
    return static_cast<platform::NullMixer&>(engine.System<platform::AudioSystem>().Mixer());
}

bool GameHarness::StartFromPreload(std::string_view level) {
    return Start("Preload") && FreeRunFromStartUp(level);
}

bool GameHarness::FreeRunFromStartUp(std::string_view level) {
    if (!StepUntil([this] { return engine.SceneName() == "mainmenu"; }, 600) || !StepUntilFadedIn())
        return false;
    Step(2);
    Click("ButtonFreeRun");
    StepSeconds(0.6f);
    Click(level);
    return StepUntil([this] { return engine.SceneName() == "Game_Runner"; }, 600) && StepUntilShop();
}

int GameHarness::InterstitialsShown() const {
    int n = 0;
    for (const std::string& line : log.lines)
        n += line == "Showing interstitial ad.";
    return n;
}

bool GameHarness::CloseFullScreenAd(float seconds) {
    if (!StepUntil([] { return platform::AdOverlay::FullScreen().closeAvailable; }, int(seconds / kFrame)))
        return false;
    Tap(platform::AdOverlay::FullScreen().closeButton.Center());
    return !platform::AdOverlay::FullScreen().visible;
}

void GameHarness::NoCrystalToday() {
    noCrystalToday_ = true;
    KeepCrystalOff();
}

// The day may be known only frames later (a fetch that fails falls back to the device's clock).
void GameHarness::KeepCrystalOff() {
    if (!noCrystalToday_ || !tasks::ServerDayKnown()) return;
    Task_Crystals* crystals = Task_Crystals::instance.Get();
    if (!crystals) return;
    crystals->SaveDay(crystals->taskName);
    noCrystalToday_ = false;
}

long ProcessId() {
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT({ return process.pid; });
#else
    return long(::getpid());
#endif
}

}  // namespace testing_support
