// The game scene headless: loading it to the shop (frames and time), a frame of the character shop once
// loaded, and a frame of a run the bot plays at top speed, with heap allocations per frame and the
// process's peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "app/sprintway/Modules.h"
#include "bench/support/AllocationCount.h"
#include "game/bot/RunnerBot.h"
#include "game/flow/Controller.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettings.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Game {
    Game() : engine(Config()) { engine.Start("Game_Runner"); }
    static platform::EngineConfig Config() {
        platform::Log::SetEcho(false);
        sprintway::RegisterModules();
        platform::BuildSettings::Set("serverTime.url", "unsupported://nowhere");
        platform::Device::SetScreenSize(1280, 720);
        platform::EngineConfig config;
        config.assets = SPRINTWAY_ASSETS_DIR;
        return config;
    }
    bool Loaded() const {
        Controller* c = Controller::instance.Get();
        return c && c->loadPercent == 100 && c->goPanelLoading && !c->goPanelLoading->ActiveSelf();
    }
    // Frames stepped until the shop is up.
    long LoadToShop() {
        long frames = 0;
        while (!Loaded() && frames < 600) {
            engine.Step(kFrame);
            ++frames;
        }
        return frames;
    }
    platform::Engine engine;
};

void LoadGameSceneToShop(benchmark::State& state) {
    long frames = 0;
    double ms = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Game game;
        frames = game.LoadToShop();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames_to_shop"] = double(frames);
    state.counters["ms_to_shop"] = ms;
}
BENCHMARK(LoadGameSceneToShop)->Unit(benchmark::kMillisecond)->Iterations(5);

void FrameInTheCharacterShop(benchmark::State& state) {
    Game game;
    game.LoadToShop();
    for (int i = 0; i < 120; ++i)
        game.engine.Step(kFrame);  // past the loader's last frames and warm-up growth
    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        game.engine.Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(AllocationCount() - before) / double(frames ? frames : 1);
}
BENCHMARK(FrameInTheCharacterShop)->Unit(benchmark::kMicrosecond);

// A run played by the bot at top speed, with the shipped sections (1) or four times as many (4): copies
// of every section join the recycled road.
void FrameOfABotRun(benchmark::State& state) {
    Game game;
    game.LoadToShop();
    for (int copy = 1; copy < state.range(0); ++copy) {
        std::vector<platform::Ref<Track>> extra;
        for (auto& section : Controller::list_ActiveSections) {
            platform::SceneObject* o = game.engine.Instantiate(section->Object());
            o->KeepAcrossScenes();
            extra.emplace_back(o->GetBehaviour<Track>());
        }
        for (auto& t : extra)
            Controller::list_ActiveSections.push_back(t);
    }
    RunnerBot::Create();
    for (int i = 0; i < 600 && StaticParams::isGameOver; ++i)
        game.engine.Step(kFrame);
    for (int i = 0; i < 600; ++i) {
        StaticParams::speedMultiplyer = 3.0999992f;
        game.engine.Step(kFrame);  // past warm-up growth
    }
    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        StaticParams::speedMultiplyer = 3.0999992f;
        game.engine.Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(AllocationCount() - before) / double(frames ? frames : 1);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["alive"] = StaticParams::isGameOver ? 0 : 1;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
// A set number of frames, so that two builds are timed over the same stretch of the same run: the cost
// of a frame depends on what is on the road and which power-ups are on.
BENCHMARK(FrameOfABotRun)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
