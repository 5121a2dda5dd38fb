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
#include "platform/core/HostLoop.h"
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

// Everything a run holds from its start to its exit. The web build's frames run after RunApp has
// returned, so none of it may live on RunApp's stack.
struct Session {
    enum class Mode { Headless, Replay, Window };

    Options options;
    RunRecording recording;
    platform::InputScript script;
    RunTrace trace;
    std::unique_ptr<platform::Engine> engine;
    InputRecorder* recorder = nullptr;
    RunnerBot* bot = nullptr;
    std::unique_ptr<WindowRun> window;
    Mode mode = Mode::Headless;
    long frame = 0;
    size_t replayed = 0;
    int code = 0;
    bool engineStarted = true;  // a first scene that a stop cut short is not the run's failure
    bool shareRuns = false;     // each game over goes to the shared board, with the session so far
    std::string recordPath;

    bool Traced();
    bool HeadlessFrame();
    bool ReplayFrame();
    bool WindowFrame();
    bool Frame();
    int Finish();
};

// The frame's trace line written; a trace or recording that stopped reaching its file ends the run.
bool Session::Traced() {
    trace.Write();
    if (!WriteFailed(trace, *recorder)) return true;
    code = 1;
    return false;
}

bool Session::HeadlessFrame() {
    if (options.frames >= 0 && frame >= options.frames) return false;
    if (platform::Device::QuitRequested()) return false;
    script.Feed(engine->TimeData().frameCount + 1);
    if (!script.Error().empty()) {
        std::fprintf(stderr, "sprintway: %s\n", script.Error().c_str());
        code = 1;
        return false;
    }
    engine->Step(options.dt);
    ++frame;
    return Traced();
}

bool Session::ReplayFrame() {
    if (replayed >= recording.frames.size()) return false;
    if (platform::Device::QuitRequested()) return false;
    if (options.frames >= 0 && long(engine->TimeData().frameCount) >= options.frames) return false;
    const RunRecording::Frame& next = recording.frames[replayed++];
    for (const RunRecording::Event& e : next.events)
        if (e.kind == "f") engine->SetFocus(e.a == "1");
    RunRecording::Queue(next);
    engine->Step(next.dt);
    return Traced();
}

bool Session::WindowFrame() {
    if (window->Frame()) return true;
    code = window->Close();
    window.reset();
    if (code == 0 && WriteFailed(trace, *recorder)) code = 1;
    return false;
}

bool Session::Frame() {
    switch (mode) {
        case Mode::Headless:
            return HeadlessFrame();
        case Mode::Replay:
            return ReplayFrame();
        case Mode::Window:
            return WindowFrame();
    }
    return false;
}

// The SPRINTWAY_* variables, which override build settings.
std::vector<std::pair<std::string, std::string>> SettingsEnvironment() {
    // The names and values are copied, because TakeStart unsets variables while it walks this
    // list, which changes `environ` itself.
    std::vector<std::pair<std::string, std::string>> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // The name ends at the first '=', so "SPRINTWAY_A=b=c" gives the value "b=c".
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
    auto session = std::make_shared<Session>();
    Options& options = session->options;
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

    RunRecording& recording = session->recording;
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
    session->shareRuns = options.replay.empty() && platform::SharedLeaderboard::Enabled();
    session->recordPath = options.record;
    if (session->shareRuns && session->recordPath.empty())
        session->recordPath = (platform::Device::DataFolder() / "session.rec").string();

    platform::InputScript& script = session->script;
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
    RunTrace& trace = session->trace;
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "sprintway: %s\n", error.c_str());
        return 2;
    }

    platform::EngineConfig config;
    config.assets = options.assets;
    config.seed = options.seed;
    session->engine = std::make_unique<platform::Engine>(config);
    platform::Engine& engine = *session->engine;
    // First of the systems, so it sees the frame's input before an overlay can take it away.
    InputRecorder& recorder = engine.System<InputRecorder>();
    session->recorder = &recorder;
    int& code = session->code;
    if (!session->recordPath.empty()) {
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
        if (session->shareRuns) start.DropWhatDoesNotChangeTheRun();
        if (!recorder.Open(session->recordPath, start, error)) {
            std::fprintf(stderr, "sprintway: %s\n", error.c_str());
            code = 2;
        }
    }
    if (session->shareRuns && code == 0)
        engine.System<RunSubmitter>().Watch([recordPath = session->recordPath] {
            std::ifstream file(recordPath, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        });
    engine.System<platform::StoreFlush>();
    engine.System<platform::SdkFrame>();
    platform::HostPace pace = platform::HostPace::Batch;
    if (code != 0) {
        return session->Finish();
    } else if (!engine.Start(options.scene)) {
        code = 1;
        session->engineStarted = false;
        return session->Finish();
    } else if (!options.replay.empty()) {
        if (options.bot) RunnerBot::Create();
        platform::WebRequest::SetReplaying(true);
        ReplayTheClock(session->recording);
        session->mode = Session::Mode::Replay;
    } else if (RunnerBot* bot = options.bot ? RunnerBot::Create() : nullptr; options.headless) {
        session->bot = bot;  // a headless run ends with the bot's account
        session->mode = Session::Mode::Headless;
    } else {
        session->window = OpenWindow(engine, options, script, trace);
        if (!session->window) {
            code = 1;
            return session->Finish();
        }
        session->mode = Session::Mode::Window;
        pace = platform::HostPace::Display;
    }
    return platform::RunHostLoop(
        pace, [session] { return session->Frame(); }, [session] { return session->Finish(); });
}

int Session::Finish() {
    if (bot)
        std::fprintf(stderr, "bot: %lld runs, %lld deaths, %.0f units run\n",
                     static_cast<long long>(bot->runs), static_cast<long long>(bot->deaths), bot->distance);
    bot = nullptr;
    if (engine) {
        // The game plays on without a clip or template it could not load, but the run is not clean.
        if (size_t failed = platform::Resources::Get().FailedCount();
            code == 0 && failed > 0 && !stopSignal) {
            std::fprintf(stderr, "sprintway: %zu data file(s) could not be loaded (see the errors above)\n",
                         failed);
            code = 1;
        }
        if (shareRuns) platform::SharedLeaderboard::FinishSending(3.0);
        engine->Quit();
        engine.reset();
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
