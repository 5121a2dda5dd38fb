// The real game in the window on Mesa's software renderer, vsync off: frames per second of a run the
// bot plays on the City road at 1280x720 and at 800x480 (the engine step, this thread's CPU time in
// drawing and the wait for the finished frame, per frame), the process's peak memory, and the time
// from a cold start (engine, window, font, first scene) until the main menu is on screen.
// For the two-core figures: LP_NUM_THREADS=2 taskset -c 0,1 bench_frontend_game
//
// Figures, two cores each, the old and new builds run side by side on a heavily loaded machine (so
// only their ratio means much): one mesh draw per renderer, about 2,480 plus their shadows, against
// instanced runs of one mesh (17 GL draws) after dropping what is out of view or lost in the fog
// (557 meshes and 307 shadows drawn), with a separate shadow program so the lit one never discards.
//   1280x720: 17.7 -> 24.6 fps, draw CPU 20.7 -> 12.3 ms, wait for the frame 30.0 -> 27.6 ms
//   800x480:  20.3 -> 31.6 fps, draw CPU 26.6 -> 13.2 ms, wait for the frame 20.0 -> 17.8 ms
//   peak RSS 279 -> 180 MB (of it about 56 MB is libLLVM's code, mapped by the software renderer);
//   main menu ready 0.46 -> 0.30 s (noisy under the load).
// Then spheres and capsules of 16 segments and 10 rings instead of 24 and 16 (the same side by side):
//   1280x720: 38.1 -> 46.5 fps, draw CPU 8.6 -> 7.0 ms, wait 17.4 -> 14.2 ms; 800x480: 67.0 fps;
//   peak RSS 183 -> 154 MB; main menu ready 0.29 s.
// Then shadows with their back faces culled, nothing flat on the ground flattened, an end at the sun's
// shadow distance (80 m), light and fog per vertex; the font's bitmaps baked on every core while the
// window opens; clips kept as 16-bit samples. Side by side on a machine so loaded that the build before
// made 30 fps where it had made 46:
//   1280x720: 30.1 -> 65.4 fps and 30.5 -> 53.8 fps, draw CPU 10.4 -> 5.0-6.2 ms, wait 22 -> 10-12 ms
//   800x480:  50.2 -> 98.5 fps and 45.7 -> 90.8 fps
//   peak RSS 154 -> 139 MB; main menu ready (mean of three starts) 0.33 -> 0.24-0.25 s. Of the start,
//   the font's distance bitmaps were half (0.26 s of one core's time for 440 glyphs).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "XvfbDisplay.h"
#include "app/sprintway/Modules.h"
#include "app/sprintway/SdkOverlays.h"
#include "game/bot/RunnerBot.h"
#include "game/flow/Controller.h"
#include "game/state/StaticParams.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/frontend/WindowLoop.h"
#include "platform/sdk/BuildSettings.h"

namespace {

constexpr float kFrame = 1.0f / 60;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

bool DisplayReady(benchmark::State& state) {
    auto& display = frontend_test::XvfbDisplay::Shared();
    if (!display.Ready()) state.SkipWithError(("no X display: " + display.Problem()).c_str());
    return display.Ready();
}

platform::EngineConfig GameConfig(int width, int height) {
    static bool registered = false;
    if (!registered) {
        platform::Log::SetEcho(false);
        sprintway::RegisterModules();
        registered = true;
    }
    // No server clock on a benchmark machine: the daily tasks show their offline state.
    platform::BuildSettings::Set("serverTime.url", "unsupported://nowhere");
    platform::Device::SetScreenSize(width, height);
    platform::EngineConfig config;
    config.assets = SPRINTWAY_ASSETS_DIR;
    return config;
}

platform::WindowOptions Window(int width, int height, float fixedFrameTime) {
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.audio = false;
    options.fixedFrameTime = fixedFrameTime;
    options.overlay = sprintway::DrawSdkOverlays;  // the banner is part of every screen
    return options;
}

void RunOfTheGame(benchmark::State& state) {
    if (!DisplayReady(state)) return;
    const int width = int(state.range(0)), height = int(state.range(1));
    Controller::targetRunnerLevelType = RunnerLevelType::City;
    platform::Engine engine(GameConfig(width, height));
    platform::WindowLoop loop(engine, Window(width, height, kFrame));
    std::string error;
    if (!engine.Start("Game_Runner") || !loop.Open(error)) {
        state.SkipWithError(error.empty() ? "the game scene did not load" : error.c_str());
        return;
    }
    RunnerBot* bot = RunnerBot::Create();
    // Loading, the shop, Play, and a few seconds of running before anything is timed.
    for (int i = 0; i < 1200 && StaticParams::isGameOver; ++i)
        loop.Frame();
    for (int i = 0; i < 180; ++i)
        loop.Frame();
    platform::WindowStats before = loop.Stats();
    for (auto _ : state)
        loop.Frame();
    platform::WindowStats after = loop.Stats();
    double frames = double(after.frames - before.frames);
    state.counters["fps"] = frames / (after.seconds - before.seconds);
    state.counters["frame_ms"] = (after.seconds - before.seconds) / frames * 1e3;
    state.counters["step_ms"] = (after.step - before.step) / frames * 1e3;
    state.counters["draw_cpu_ms"] = (after.drawCpu - before.drawCpu) / frames * 1e3;
    state.counters["swap_ms"] = (after.swap - before.swap) / frames * 1e3;
    const auto& drawn = loop.GetGraphics().World().LastStats();
    state.counters["meshes"] = drawn.draws;
    state.counters["culled"] = drawn.culled;
    state.counters["shadows"] = drawn.shadowDraws;
    state.counters["gl_draws"] = drawn.batches;  // instanced runs, shadows included
    state.counters["ui_batches"] = loop.GetGraphics().Ui().LastBatchCount();
    state.counters["deaths"] = double(bot->deaths);
    state.counters["peak_rss_mb"] = PeakRssMb();
    loop.Close();
}
// A set number of frames (20 s of play), so that builds are compared over the same stretch of road.
BENCHMARK(RunOfTheGame)
    ->Args({1280, 720})
    ->Args({800, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1200);

// From nothing to the main menu drawn: the engine, the window with its font and GL objects, the scene
// (straight, 0; or the shipped way through the start-up screen, 1, whose designed pause and fades run
// in real time), until the first frame of "mainmenu" has been shown.
void StartToMainMenu(benchmark::State& state) {
    if (!DisplayReady(state)) return;
    const bool throughStartUp = state.range(0) == 1;
    double seconds = 0, firstFrame = 0, best = 1e9, all = 0;
    int starts = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto since = [&start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        platform::Engine engine(GameConfig(1280, 720));
        platform::WindowLoop loop(engine, Window(1280, 720, 0));
        std::string error;
        if (!loop.Open(error) || !engine.Start(throughStartUp ? "Preload" : "mainmenu")) {
            state.SkipWithError(error.empty() ? "the first scene did not load" : error.c_str());
            return;
        }
        loop.Frame();
        firstFrame = since();
        for (int i = 0; i < 2000 && engine.SceneName() != "mainmenu"; ++i)
            loop.Frame();
        loop.Frame();  // the menu's first frame, shown
        seconds = since();
        best = std::min(best, seconds);
        all += seconds;
        ++starts;
        state.PauseTiming();
        loop.Close();
        state.ResumeTiming();
    }
    state.counters["first_frame_s"] = firstFrame;
    // Each start on its own is at the mercy of whatever else the machine does: the mean and the best.
    state.counters["menu_ready_s"] = starts ? all / starts : seconds;
    state.counters["menu_ready_best_s"] = starts ? best : seconds;
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(StartToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frontend_test::XvfbDisplay::Shared().Stop();
    return 0;
}
