#include "app/sprintway/App.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/sprintway/AssetsFolder.h"
#include "app/sprintway/InputRecorder.h"
#include "app/sprintway/Modules.h"
#include "app/sprintway/Options.h"
#include "app/sprintway/RunRecording.h"
#include "app/sprintway/RunSubmitter.h"
#include "game/bot/RunnerBot.h"
#include "game/debug/RunTrace.h"
#include "game/flow/Controller.h"
#include "game/settings/GameSettings.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/input/InputScript.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/SdkFrame.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/sdk/games/SharedLeaderboard.h"
#include "platform/store/StoreFlush.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenTarget.h"
#include "platform/web/WebRequest.h"

namespace sprintway {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

// A trace or recording that stopped reaching its file fails the run: its file would look complete.
bool WriteFailed(const RunTrace& trace, const InputRecorder& recorder) {
    for (const std::string* error : {&trace.Error(), &recorder.Error()})
        if (!error->empty()) {
            std::fprintf(stderr, "sprintway: %s\n", error->c_str());
            return true;
        }
    return false;
}

int RunHeadless(platform::Engine& engine, const Options& options, platform::InputScript& script,
                RunTrace& trace, const InputRecorder& recorder) {
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (platform::Device::QuitRequested()) break;
        script.Feed(engine.TimeData().frameCount + 1);
        if (!script.Error().empty()) {
            std::fprintf(stderr, "sprintway: %s\n", script.Error().c_str());
            return 1;
        }
        engine.Step(options.dt);
        trace.Write();
        if (WriteFailed(trace, recorder)) return 1;
    }
    return 0;
}

int RunReplay(platform::Engine& engine, const Options& options, const RunRecording& recording,
              RunTrace& trace, const InputRecorder& recorder) {
    for (const RunRecording::Frame& frame : recording.frames) {
        if (platform::Device::QuitRequested()) break;
        if (options.frames >= 0 && long(engine.TimeData().frameCount) >= options.frames) break;
        for (const RunRecording::Event& e : frame.events)
            if (e.kind == "f") engine.SetFocus(e.a == "1");
        RunRecording::Queue(frame);
        engine.Step(frame.dt);
        trace.Write();
        if (WriteFailed(trace, recorder)) return 1;
    }
    return 0;
}

// The SPRINTWAY_* variables, which override build settings.
std::vector<std::pair<std::string, std::string>> SettingsEnvironment() {
    std::vector<std::pair<std::string, std::string>> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq && std::strncmp(*e, "SPRINTWAY_", 10) == 0)
            out.emplace_back(std::string(*e, size_t(eq - *e)), eq + 1);
    }
    return out;
}

// A replay starts from what its recording started from, whatever this shell holds, as far as the run
// goes: where files go and which addresses are asked stay this machine's.
void TakeStart(RunRecording& recording, Options& options) {
    for (const std::string& line : recording.DropWhatDoesNotChangeTheRun())
        std::fprintf(stderr,
                     "sprintway: %s: ignored \"%s\": a replay applies only settings that change the run\n",
                     options.replay.c_str(), line.c_str());
    options.seed = recording.seed;
    options.scene = recording.scene;
    options.road = recording.road;
    options.width = recording.width;
    options.height = recording.height;
    options.settings = recording.settings;
    options.bot = recording.bot;
    for (auto& [name, value] : SettingsEnvironment())
        if (RunRecording::SetsARunSetting(name)) unsetenv(name.c_str());
    for (auto& [name, value] : recording.environment)
        setenv(name.c_str(), value.c_str(), 1);
}

// The run's stored values as the recorded session found them. Keys of other kinds (volumes, the
// window) stay this folder's. A recording of an older build has none: it goes from what is here.
void StartFromRecordedStore(const RunRecording& recording) {
    if (!recording.checked) return;
    platform::Store& store = platform::StoredValues::Current();
    for (auto& [key, value] : store.Entries())
        if (RunRecording::StoredKeyChangesTheRun(key)) store.DeleteKey(key);
    for (auto& [key, value] : recording.stored) {
        switch (value.kind) {
            case platform::StoredKind::Int:
                store.SetInt(key, value.intValue);
                break;
            case platform::StoredKind::Float:
                store.SetFloat(key, value.floatValue);
                break;
            case platform::StoredKind::String:
                store.SetString(key, value.stringValue);
                break;
        }
    }
}

// The local clock reads what it read in the recorded run, in the same order; past the last reading
// it stands still there (or, for a recording without any, is the device's).
void ReplayTheClock(const RunRecording& recording) {
    auto readings = std::make_shared<std::vector<long long>>();
    for (const RunRecording::Frame& frame : recording.frames)
        for (const RunRecording::Event& e : frame.events)
            if (e.kind == "c") readings->push_back(std::stoll(e.a));
    if (readings->empty()) return;
    auto next = std::make_shared<size_t>(0);
    platform::DateTime::SetClock([readings, next] {
        long long seconds = (*readings)[std::min(*next, readings->size() - 1)];
        ++*next;
        return platform::DateTime::FromTotalSeconds(seconds);
    });
}

// A stop asked for from outside ends the frame loop as closing the window does, so the game ends its
// engine and closes the store like any other quit; a load under way gives up rather than finishing.
void StopOnSignal(int sig) {
    stopSignal = sig;
    platform::Device::Quit();
    platform::LoadContext::RequestStop();
}

// The terminal shows a log line as the console's label would, without its colour tags.
std::string WithoutRichTextTags(std::string_view message) {
    std::string plain;
    std::vector<platform::TextSpan> spans;
    platform::ParseRichText(message, plain, spans);
    return plain;
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

}  // namespace

int RunApp(int argc, char** argv) {
    CatchStopSignals();
    platform::Log::SetEchoFilter(WithoutRichTextTags);
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sprintway: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (!options.headless && !HasWindowFrontEnd()) {
        std::fprintf(stderr, "sprintway: this build has no window front end; run with --headless\n");
        return 2;
    }

    RunRecording recording;
    if (!options.replay.empty()) {
        if (!recording.Load(options.replay, error)) {
            std::fprintf(stderr, "sprintway: %s\n", error.c_str());
            return 2;
        }
        TakeStart(recording, options);
        for (const std::string& warning : recording.warnings)
            std::fprintf(stderr, "sprintway: warning: %s\n", warning.c_str());
    }

    options.assets = FindAssets(options.assets).string();
    if (!options.replay.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(
                std::filesystem::path(options.assets) / "scenes" / (recording.scene + ".json"), ec)) {
            std::fprintf(stderr, "sprintway: %s:%d: the scene \"%s\" is not one of the game's\n",
                         options.replay.c_str(), recording.sceneLine, recording.scene.c_str());
            return 2;
        }
    }
    if (!options.dataDir.empty()) platform::Device::SetDataFolder(options.dataDir);
    platform::Device::SetScreenSize(options.width, options.height);
    if (!ApplySettings(options, error)) {
        std::fprintf(stderr, "sprintway: %s\n", error.c_str());
        return 2;
    }
    // A replay checks a run; it sends none, and shows no board but this machine's.
    if (!options.replay.empty()) platform::BuildSettings::Set(platform::settings::kLeaderboardUrl, "");
    // The shared board takes runs with their recording: the session is recorded whenever one is set.
    const bool shareRuns = options.replay.empty() && platform::SharedLeaderboard::Enabled();
    std::string recordPath = options.record;
    if (shareRuns && recordPath.empty())
        recordPath = (platform::Device::DataFolder() / "session.rec").string();

    platform::InputScript script;
    if (!options.inputScript.empty() && !script.LoadFile(options.inputScript, error)) {
        std::fprintf(stderr, "sprintway: %s\n", error.c_str());
        return 2;
    }

    platform::StoredValues::Open(platform::Device::DataFolder() / "stored-values.db");
    if (!options.replay.empty()) StartFromRecordedStore(recording);
    RegisterModules();
    // The window opens as the player left it, unless this command line says otherwise; headless runs,
    // replays and captures keep the size they were given, so they repeat.
    if (!options.headless && options.replay.empty() && options.frames < 0 && !options.windowGiven) {
        GameSettings::Load();
        if (GameSettings::HasStoredWindowMode()) {
            options.width = GameSettings::windowWidth;
            options.height = GameSettings::windowHeight;
            options.fullscreen = GameSettings::fullscreen;
            platform::Device::SetScreenSize(options.width, options.height);
        }
    }
    script.SetTargetFinder([](std::string_view name, glm::vec2& centre) {
        return platform::AdOverlay::FindTarget(name, centre) ||
               platform::LeaderboardOverlay::FindTarget(name, centre) ||
               platform::FindScreenTarget(name, centre);
    });
    if (!options.road.empty())
        Controller::targetRunnerLevelType = options.road == "City"      ? RunnerLevelType::City
                                            : options.road == "Village" ? RunnerLevelType::Village
                                                                        : RunnerLevelType::Hutor;
    RunTrace trace;
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "sprintway: %s\n", error.c_str());
        return 2;
    }

    int code = 0;
    bool engineStarted = true;  // a first scene that a stop cut short is not the run's failure
    {
        platform::EngineConfig config;
        config.assets = options.assets;
        config.seed = options.seed;
        platform::Engine engine(config);
        // First of the systems, so it sees the frame's input before an overlay can take it away.
        InputRecorder& recorder = engine.System<InputRecorder>();
        if (!recordPath.empty()) {
            RunRecording start;
            start.seed = options.seed;
            start.scene = options.scene;
            start.road = options.road;
            start.width = options.width;
            start.height = options.height;
            start.settings = options.settings;
            start.bot = options.bot;
            start.environment = SettingsEnvironment();
            for (auto& [key, value] : platform::StoredValues::Current().Entries())
                if (RunRecording::StoredKeyChangesTheRun(key)) start.stored.emplace_back(key, value);
            // The session goes to a server: what a replay would ignore (paths, addresses) stays here.
            if (shareRuns) start.DropWhatDoesNotChangeTheRun();
            if (!recorder.Open(recordPath, start, error)) {
                std::fprintf(stderr, "sprintway: %s\n", error.c_str());
                code = 2;
            }
        }
        if (shareRuns && code == 0)
            engine.System<RunSubmitter>().Watch([recordPath] {
                std::ifstream file(recordPath, std::ios::binary);
                std::ostringstream text;
                text << file.rdbuf();
                return text.str();
            });
        engine.System<platform::StoreFlush>();
        engine.System<platform::SdkFrame>();
        if (code != 0) {
        } else if (!engine.Start(options.scene)) {
            code = 1;
            engineStarted = false;
        } else if (!options.replay.empty()) {
            if (options.bot) RunnerBot::Create();
            platform::WebRequest::SetReplaying(true);
            ReplayTheClock(recording);
            code = RunReplay(engine, options, recording, trace, recorder);
        } else if (RunnerBot* bot = options.bot ? RunnerBot::Create() : nullptr; bot && options.headless) {
            code = RunHeadless(engine, options, script, trace, recorder);
            std::fprintf(stderr, "bot: %lld runs, %lld deaths, %.0f units run\n",
                         static_cast<long long>(bot->runs), static_cast<long long>(bot->deaths),
                         bot->distance);
        } else if (options.headless) {
            code = RunHeadless(engine, options, script, trace, recorder);
        } else {
            code = RunWindow(engine, options, script, trace);
            if (code == 0 && WriteFailed(trace, recorder)) code = 1;
        }
        // The game plays on without a clip or template it could not load, but the run is not clean.
        if (size_t failed = platform::Resources::Get().FailedCount();
            code == 0 && failed > 0 && !stopSignal) {
            std::fprintf(stderr, "sprintway: %zu data file(s) could not be loaded (see the errors above)\n",
                         failed);
            code = 1;
        }
        if (shareRuns) platform::SharedLeaderboard::FinishSending(3.0);
        engine.Quit();
        platform::DateTime::SetClock(nullptr);
    }
    platform::WebRequest::ShutDown();
    platform::StoredValues::Close();
    // Told apart from a run that finished, as a shell tells a command a signal ended.
    if (int sig = stopSignal; sig != 0 && (code == 0 || !engineStarted)) {
        std::fprintf(stderr, "sprintway: stopped by signal %d\n", sig);
        return 128 + sig;
    }
    return code;
}

}  // namespace sprintway
