// Frame cost of the engine alone: 2,000 objects, 500 behaviours with a frame step, 500 running
// routines. Reports time per behaviour step and per routine resume, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"

namespace {

// A small frame step that still writes to its object, so the timing includes the cost of setting a
// position as well as the call.
class Spinner : public platform::Behaviour {
  public:
    float angle = 0;
    void OnFrame() override {
        angle += platform::Time::DeltaTime() * 90;
        Object().SetLocalPosition({0, 0, angle * 0.001f});
    }
};

class Pulser : public platform::Behaviour {
  public:
    int beats = 0;
    // Never finishes, so each running copy is resumed again frame after frame for as long as the
    // benchmark lasts.
    platform::Routine Beat() {
        for (;;) {
            co_await platform::WaitNextFrame();
            ++beats;
        }
    }
};

struct World {
    explicit World(int objects, int steppers, int routines) : engine(platform::EngineConfig{}) {
        platform::Log::SetEcho(false);
        std::vector<platform::SceneObject*> all;
        for (int i = 0; i < objects; ++i) {
            // Builds chains of four: object 0 is a root, 1 hangs from 0, 2 from 1, 3 from 2, and 4
            // is a root again.
            platform::SceneObject* parent = i % 4 == 0 || all.empty() ? nullptr : all[size_t(i - 1)];
            all.push_back(platform::Objects::Create("Object" + std::to_string(i), parent));
        }
        // Spinners go on the chain roots (0, 4, 8...) and pulsers on the object below each root
        // (1, 5, 9...). With 2000 objects and 500 of each, no object gets two; larger counts wrap
        // around through the remainder.
        for (int i = 0; i < steppers; ++i)
            all[size_t(i * 4 % objects)]->AddBehaviour<Spinner>();
        for (int i = 0; i < routines; ++i) {
            auto* p = all[size_t((i * 4 + 1) % objects)]->AddBehaviour<Pulser>();
            p->StartRoutine(p->Beat());
        }
        for (int i = 0; i < 10; ++i)
            engine.Step(1.0f / 60);  // past first frames and warm-up growth
    }
    platform::Engine engine;
};

void FrameOfEngine(benchmark::State& state) {
    World world(2000, 500, 500);
    // Taken after the world is built and warmed up, so setup allocations stay out of the per-frame
    // figure.
    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        world.engine.Step(1.0f / 60);
        ++frames;
    }
    long allocs = AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    // Each frame counts as 1000 items, 500 steps plus 500 resumes. The inverted rate is time per
    // item: frames of 50 microseconds give 50 nanoseconds.
    state.counters["ns_per_step_or_resume"] =
        benchmark::Counter(double(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfEngine)->Unit(benchmark::kMicrosecond);

// Has no routines, so the whole frame time is divided over the 500 steps, including the engine's
// fixed cost for its 2000 objects.
void BehaviourSteps(benchmark::State& state) {
    World world(2000, 500, 0);
    for (auto _ : state)
        world.engine.Step(1.0f / 60);
    state.counters["ns_per_behaviour_step"] = benchmark::Counter(
        double(state.iterations()) * 500, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BehaviourSteps)->Unit(benchmark::kMicrosecond);

void RoutineResumes(benchmark::State& state) {
    World world(2000, 0, 500);
    for (auto _ : state)
        world.engine.Step(1.0f / 60);
    state.counters["ns_per_routine_resume"] = benchmark::Counter(
        double(state.iterations()) * 500, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResumes)->Unit(benchmark::kMicrosecond);

// The baseline with no behaviours or routines: set it against the other results to see how much of
// their time is the frame itself.
void EmptyFrame(benchmark::State& state) {
    World world(2000, 0, 0);
    for (auto _ : state)
        world.engine.Step(1.0f / 60);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
