// The engine: owns the scene objects of one process, runs the frame loop in its fixed order, switches
// scenes, and answers the object lookups. Game code reaches it through the static facades (Objects,
// Scenes, Time, Resources); tests make one Engine per test.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DelayedCalls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/RemapTable.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "platform/core/StartupHooks.h"  // modules register their hooks through Engine.h
#include "platform/core/Time.h"

namespace platform {

class Resources;

struct EngineConfig {
    std::filesystem::path assets;  // holds scenes/ and resources/
    uint64_t seed = 1;
    int maxPhysicsStepsPerFrame = 5;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Start-up: the before-scene hooks, the first scene (built and created at once), the after-scene
    // hooks. Returns false, with the reason logged, when the scene is unknown or its file is bad.
    bool Start(const std::string& firstScene);
    // One frame of `frameTime` real seconds.
    void Step(float frameTime);
    // Runs the quit step of every behaviour; the destructor does it too if nobody did.
    void Quit();

    // Objects.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr);
    void Destroy(SceneObject* object, float delay = 0);
    void Destroy(Behaviour* behaviour);
    const std::vector<std::unique_ptr<SceneObject>>& AllObjects() const { return objects_; }

    // Scenes.
    bool RequestScene(const std::string& name);
    const std::string& SceneName() const { return sceneName_; }
    bool SceneExists(const std::string& name) const;
    Signal<const std::string&>& SceneLoaded() { return sceneLoaded_; }

    // Focus: delivered to every active behaviour.
    void SetFocus(bool focused);
    bool Focused() const { return focused_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The engine's one instance of a module's system (physics world, UI, audio ...), made and added on
    // first use; T derives EngineSystem and is constructible from Engine&. It outlives every object.
    template <class T>
    T& System();

    Resources& GetResources() { return *resources_; }
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }
    TimeState& TimeData() { return time_; }
    const EngineConfig& Config() const { return config_; }
    size_t ActiveBehaviourCount() const { return activeCount_; }

    // Used by SceneObject, Behaviour and the data loader.
    void OnParentChanged(SceneObject& object, bool wasActive);
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    void BehaviourAttached(Behaviour& b);
    void BehaviourEnabledChanged(Behaviour& b);
    SceneObject* NewObject(std::string_view name, SceneObject* parent);
    SceneObject* CloneTree(const SceneObject& source, SceneObject* parent, RemapTable& map);
    void RemapTree(SceneObject& copy, const RemapTable& map);
    bool Building() const { return building_ > 0; }
    // While data is being built no creation steps run; the finished tree is activated at once.
    struct BuildScope {
        explicit BuildScope(Engine& e) : engine(e) { ++engine.building_; }
        ~BuildScope() { --engine.building_; }
        Engine& engine;
    };
    // A step call that survives an exception in game code: it is logged with the object and step.
    template <class F>
    void Guard(Behaviour& b, const char* step, F&& call);

  private:
    void BuildScene(const std::string& name, std::vector<SceneObject*>& roots, std::string& error);
    void SwitchScene();
    void RunFirstFrames();
    void DeliverFocus(bool focused);
    void PhysicsSteps();
    template <class Call>
    void ForEachActive(unsigned stepBit, const char* stepName, Call step);
    void MarkDestroyed(SceneObject& object);
    void MarkDestroyed(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void FreeDestroyed();
    void CompactActive();
    void LogException(Behaviour& b, const char* step, const char* what);

    EngineConfig config_;
    TimeState time_;
    RoutineScheduler routines_;
    DelayedCalls calls_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> active_;
    // The active behaviours that have a step of each kind, in the order of active_, so a step visits
    // only those that take it.
    std::vector<Behaviour*> stepLists_[Behaviour::kStepKinds];
    size_t activeCount_ = 0;
    // The first hole in active_ and in each step list, so compacting leaves the run before it alone.
    static constexpr size_t kNoHole = ~size_t(0);
    size_t activeHole_ = kNoHole;
    size_t stepHoles_[Behaviour::kStepKinds] = {kNoHole, kNoHole, kNoHole, kNoHole};
    std::vector<std::pair<Behaviour*, HandleId>> pendingStart_;
    std::vector<std::pair<ObjectRef, double>> delayedDestroy_;
    bool anyDestroyed_ = false;
    // What was destroyed since the last free, so freeing visits only those and their owners. Entries
    // may repeat; all of them stay valid until then.
    std::vector<SceneObject*> destroyedObjects_;
    std::vector<Behaviour*> destroyedBehaviours_;
    std::vector<SceneObject*> destroyScratch_;
    // Freed objects kept for the next ones made, with their lists' memory; a few hundred at most.
    std::vector<std::unique_ptr<SceneObject>> objectPool_;
    RemapTable remap_;
    bool remapInUse_ = false;
    std::vector<EngineSystem*> systems_;
    std::vector<std::pair<const void*, std::unique_ptr<EngineSystem>>> ownedSystems_;
    Signal<const std::string&> sceneLoaded_;
    std::string sceneName_;
    std::string pendingScene_;
    double physicsTime_ = 0;
    bool focused_ = false;
    bool focusAnnounced_ = false;
    bool quitDone_ = false;
    Engine* previous_ = nullptr;
    int building_ = 0;
};

template <class F>
void Engine::Guard(Behaviour& b, const char* step, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogException(b, step, e.what());
    } catch (...) {
        LogException(b, step, "unknown exception");
    }
}

template <class T>
T& Engine::System() {
    static const char key = 0;
    for (auto& [k, s] : ownedSystems_)
        if (k == &key) return static_cast<T&>(*s);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    ownedSystems_.emplace_back(&key, std::move(made));
    AddSystem(&ref);
    return ref;
}

}  // namespace platform
