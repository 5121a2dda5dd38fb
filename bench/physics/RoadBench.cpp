// A running road of the game's shape, whole frames through the engine: sections of a terrain box, 10
// obstacle boxes and 30 trigger coins that turn 5 degrees every physics step, one dynamic runner under
// gravity that collects the coins it runs through, a score behaviour, and the section behind the
// runner moved to the front every 0.3 s. Each iteration runs 6,000 frames of 1/60 s with one physics
// step a frame. Reports microseconds and heap allocations per frame; the same road without turning
// shows what the turning costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCount.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace platform;

constexpr int kFrames = 6000;
constexpr float kFrameTime = 1.0f / 60;
constexpr float kSectionLength = 30;
constexpr float kRunSpeed = 10;

class Spin : public Behaviour {
  public:
    void OnPhysicsStep() override { Object().Rotate({0, 1, 0}, 5); }
};

class Score : public Behaviour {
  public:
    int coins = 0;
    float distance = 0;
    void OnFrame() override { distance = Object().Position().z; }
    void OnTriggerEntry(Collider& other) override {
        if (!other.Object().CompareTag("Coin")) return;
        ++coins;
        other.Object().SetActive(false);
    }
};

// Keeps the road under the runner: the rearmost section goes to the front once the runner has left it,
// with its coins back.
class Recycler : public Behaviour {
  public:
    std::vector<SceneObject*> sections;  // rearmost first
    SceneObject* runner = nullptr;
    int recycled = 0;

    void OnFirstFrame() override { StartRoutine(Recycle(this)); }
    static Routine Recycle(Recycler* self) {
        for (;;) {
            co_await WaitSeconds(0.3f);
            self->Step();
        }
    }
    void Step() {
        SceneObject* rear = sections.front();
        if (runner->Position().z < rear->Position().z + kSectionLength + 2) return;
        rear->SetPosition(rear->Position() + glm::vec3(0, 0, kSectionLength * float(sections.size())));
        for (SceneObject* piece : rear->Children())
            piece->SetActive(true);
        sections.erase(sections.begin());
        sections.push_back(rear);
        ++recycled;
    }
};

struct Road {
    Road(int sectionCount, bool turning) : engine(Config()) {
        engine.TimeData().fixedDeltaTime = kFrameTime;
        SceneObject* root = engine.CreateObject("Road");
        recycler = root->AddBehaviour<Recycler>();
        for (int s = 0; s < sectionCount; ++s) {
            SceneObject* section = engine.CreateObject("Section");
            section->SetPosition({0, 0, float(s) * kSectionLength});
            auto piece = [&](const char* name, glm::vec3 at) {
                SceneObject* o = engine.CreateObject(name, section);
                o->SetLocalPosition(at);
                return o;
            };
            piece("Terrain", {0, -0.5f, kSectionLength / 2})->AddBehaviour<BoxCollider>()->size = {
                9, 1, kSectionLength};
            for (int i = 0; i < 10; ++i) {
                // Side lanes only: the runner keeps to the middle one.
                auto* box = piece("Obstacle", {i % 2 ? 3 : -3, 0.5f, 1.5f + float(i) * 2.8f})
                                ->AddBehaviour<BoxCollider>();
                box->size = {1.5f, 1, 0.5f};
            }
            for (int i = 0; i < 30; ++i) {
                SceneObject* coin = piece("Coin", {float(i % 3 - 1) * 2, 1, 0.5f + float(i / 3) * 3});
                coin->SetTag("Coin");
                auto* sphere = coin->AddBehaviour<SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = 0.4f;
                if (turning) coin->AddBehaviour<Spin>();
            }
            recycler->sections.push_back(section);
        }
        SceneObject* runner = engine.CreateObject("Runner");
        runner->SetPosition({0, 1, 0.5f});
        runner->AddBehaviour<BoxCollider>()->size = {0.8f, 2, 0.8f};
        body = runner->AddBehaviour<Rigidbody>();
        score = runner->AddBehaviour<Score>();
        recycler->runner = runner;
        for (int i = 0; i < 600; ++i)
            Frame();  // landed, every section recycled once, vectors at their working size
    }
    static EngineConfig Config() {
        Log::SetEcho(false);
        return EngineConfig{};
    }
    void Frame() {
        // The runner's own forward speed; gravity and the ground do the rest.
        glm::vec3 v = body->Velocity();
        body->SetVelocity({0, v.y, kRunSpeed});
        engine.Step(kFrameTime);
    }

    Engine engine;
    Recycler* recycler = nullptr;
    Rigidbody* body = nullptr;
    Score* score = nullptr;
};

void BM_Road(benchmark::State& state) {
    Road road(int(state.range(0)), state.range(1) != 0);
    const long before = AllocationCount();
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f)
            road.Frame();
    const double frames = double(state.iterations()) * kFrames;
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(AllocationCount() - before) / frames;
    state.counters["colliders"] = double(road.engine.System<PhysicsWorld>().ColliderCount());
    state.counters["coins"] = road.score->coins;
    if (road.recycler->recycled == 0 || road.score->coins == 0) state.SkipWithError("the runner did not run");
}
BENCHMARK(BM_Road)
    ->ArgNames({"sections", "turning"})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
