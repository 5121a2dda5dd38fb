// What a physics step costs as the road grows: 100, 1,000 and 10,000 colliders, mostly static boxes
// in road sections, with coin triggers and runner-like dynamic bodies moving along. Reports the cost
// per collider (it should stay flat) and heap allocations per step (it should be zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Out of line, so the compiler does not pair the malloc and free inside them with new and delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return operator new(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

constexpr float kSectionLength = 10;
constexpr int kCollidersPerSection = 20;  // ground, 13 obstacles, 5 coins, 1 body

// A road of sections built like the game's: a section object with its pieces as children.
struct Road {
    explicit Road(int colliders) : engine(Config()), world(engine.System<PhysicsWorld>()) {
        const int sections = std::max(1, colliders / kCollidersPerSection);
        length = float(sections) * kSectionLength;
        for (int s = 0; s < sections; ++s) {
            const float z0 = float(s) * kSectionLength;
            SceneObject* section = engine.CreateObject("Section");
            section->SetPosition({0, 0, z0});
            auto piece = [&](const char* name, glm::vec3 at) {
                SceneObject* o = engine.CreateObject(name, section);
                o->SetLocalPosition(at);
                return o;
            };
            piece("Ground", {0, -0.5f, kSectionLength / 2})->AddBehaviour<BoxCollider>()->size = {
                9, 1, kSectionLength};
            for (int i = 0; i < 13; ++i) {
                // Side lanes hold obstacles; bars over the middle lane are high enough to run under.
                const bool bar = i % 4 == 3;
                glm::vec3 at = bar ? glm::vec3(0, 2.5f, float(i) * 0.75f)
                                   : glm::vec3(i % 2 ? 3 : -3, 0.5f, float(i) * 0.75f);
                auto* box = piece("Obstacle", at)->AddBehaviour<BoxCollider>();
                box->size = bar ? glm::vec3(9, 0.5f, 0.3f) : glm::vec3(1.5f, 1, 0.5f);
            }
            for (int i = 0; i < 5; ++i) {
                auto* coin = piece("Coin", {0, 1, 1 + float(i) * 2})->AddBehaviour<SphereCollider>();
                coin->isTrigger = true;
                coin->radius = 0.4f;
            }
            SceneObject* runner = engine.CreateObject("Runner");
            runner->SetPosition({0, 1, z0 + 0.5f});
            runner->AddBehaviour<BoxCollider>()->size = {0.8f, 2, 0.8f};
            auto* body = runner->AddBehaviour<Rigidbody>();
            body->SetVelocity({0, 0, 10});
            bodies.push_back(body);
        }
        for (int i = 0; i < 50; ++i)
            Step();  // landed, grids built, vectors at their working size
    }
    static EngineConfig Config() {
        Log::SetEcho(false);
        EngineConfig config;
        config.assets = SPRINTWAY_ASSETS_DIR;
        return config;
    }
    void Step() {
        for (Rigidbody* b : bodies)
            if (b->Position().z > length - 1) b->Object().SetPosition({0, 1, 0.5f});
        world.PhysicsStep(0.02f);
        world.DeliverContacts();
    }

    Engine engine;
    PhysicsWorld& world;
    std::vector<Rigidbody*> bodies;
    float length = 0;
};

void Report(benchmark::State& state, const Road& road, long allocated) {
    const double colliders = double(road.world.ColliderCount());
    state.counters["colliders"] = colliders;
    state.counters["per_collider"] = benchmark::Counter(
        colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocated) / double(state.iterations());
}

void BM_PhysicsStep(benchmark::State& state) {
    Road road(int(state.range(0)));
    long before = allocations.load();
    for (auto _ : state)
        road.Step();
    Report(state, road, allocations.load() - before);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The magnet's worst case: a tenth of the static coins moved by code every step, so the static grid
// is rebuilt every step.
void BM_PhysicsStepMovingCoins(benchmark::State& state) {
    Road road(int(state.range(0)));
    std::vector<SceneObject*> coins;
    for (auto& o : road.engine.AllObjects())
        if (o->Name() == "Coin" && coins.size() * 10 < road.world.ColliderCount() / 4)
            coins.push_back(o.get());
    long before = allocations.load();
    float phase = 0;
    for (auto _ : state) {
        phase = -phase + 5;  // jump between cells
        for (SceneObject* c : coins)
            c->SetLocalPosition(c->LocalPosition() + glm::vec3(0, 0, phase - 2.5f));
        road.Step();
    }
    Report(state, road, allocations.load() - before);
}
BENCHMARK(BM_PhysicsStepMovingCoins)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Clearing obstacles around the runner.
void BM_OverlapSphere(benchmark::State& state) {
    Road road(int(state.range(0)));
    std::vector<Collider*> found;
    for (auto _ : state) {
        road.world.OverlapSphere({0, 1, 20}, 6, found, false);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["colliders"] = double(road.world.ColliderCount());
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
