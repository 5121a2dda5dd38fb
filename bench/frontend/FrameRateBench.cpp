// Frames per second of the fixture scene (a bent road of boxes with shadows, a runner, a HUD with a
// button and a label) at 1280x720 on Mesa's software renderer, vsync off, and where a frame's time
// goes: the engine step, this thread's CPU time spent drawing, and the wait for the finished frame.
// For the two-core figure: LP_NUM_THREADS=2 taskset -c 0,1 bench_frontend
#include <benchmark/benchmark.h>

#include <cstdio>

#include "XvfbDisplay.h"
#include "platform/core/Log.h"
#include "platform/frontend/WindowLoop.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"

namespace {

void RoadScene(benchmark::State& state) {
    auto& display = frontend_test::XvfbDisplay::Shared();
    if (!display.Ready()) {
        state.SkipWithError(("no X display: " + display.Problem()).c_str());
        return;
    }
    platform::RegisterRenderTypes();
    platform::RegisterUITypes();
    platform::Log::SetEcho(false);
    platform::EngineConfig config;
    config.assets = std::string(SPRINTWAY_FRONTEND_FIXTURES) + "/assets";
    platform::Engine engine(config);
    if (!engine.Start("Road")) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    platform::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    options.fixedFrameTime = 1.0f / 60;
    platform::WindowLoop loop(engine, options);
    std::string error;
    if (!loop.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i)
        loop.Frame();  // warm caches and the driver's shader variants
    platform::WindowStats before = loop.Stats();
    for (auto _ : state)
        loop.Frame();
    platform::WindowStats after = loop.Stats();
    double frames = double(after.frames - before.frames);
    state.counters["fps"] = frames / (after.seconds - before.seconds);
    state.counters["step_ms"] = (after.step - before.step) / frames * 1e3;
    state.counters["draw_cpu_ms"] = (after.drawCpu - before.drawCpu) / frames * 1e3;
    state.counters["swap_ms"] = (after.swap - before.swap) / frames * 1e3;
    state.counters["meshes"] = loop.GetGraphics().World().LastStats().draws;
    state.counters["shadows"] = loop.GetGraphics().World().LastStats().shadowDraws;
    state.counters["ui_batches"] = loop.GetGraphics().Ui().LastBatchCount();
    loop.Close();
}
BENCHMARK(RoadScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frontend_test::XvfbDisplay::Shared().Stop();
    return 0;
}
