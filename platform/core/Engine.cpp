#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"

#include <algorithm>
#include <bit>

#include "platform/core/ClassStatics.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      routines_(time_),
      calls_(time_),
      resources_(std::make_unique<Resources>(*this, config_.assets / "resources")) {
    // Engines nest: the new one becomes current and the destructor puts the earlier one back, so
    // they must be destroyed in reverse order of creation.
    previous_ = current;
    current = this;
    Time::Bind(&time_);
    MainThread::BindToCurrentThread();
    Random::Seed(config_.seed);
    Input::Reset();
    focused_ = true;
}

Engine::~Engine() {
    Quit();
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) MarkDestroyed(*o);
    FreeDestroyed();
    routines_.StopAll();
    resources_.reset();
    systems_.clear();
    while (!ownedSystems_.empty())
        ownedSystems_.pop_back();  // the last made goes first
    current = previous_;
    Time::Bind(previous_ ? &previous_->time_ : nullptr);
    if (!previous_) {
        MainThread::Clear();
        ClassStatics::RestoreAll();
        LoadContext::ClearStop();
        LoadContext::ForgetLargestLoad();
    }
}

// Needs a living engine; HasCurrent tells whether there is one.
Engine& Engine::Current() {
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

// Creation steps run inside BuildScene, before sceneName_ is set and before the scene-loaded
// steps. On failure neither those steps nor the after-scene hooks run.
bool Engine::Start(const std::string& firstScene) {
    StartupHooks::RunBefore();
    std::vector<SceneObject*> roots;
    std::string error;
    BuildScene(firstScene, roots, error);
    if (!error.empty()) {
        Log::Error(error);
        return false;
    }
    sceneName_ = firstScene;
    // The count is taken once, so a behaviour enabled by one of these steps is not told as well.
    // Entries can be null because Disable leaves holes.
    for (size_t i = 0, n = active_.size(); i < n; ++i)
        if (Behaviour* b = active_[i]) Guard(*b, "scene loaded", [&] { b->OnSceneLoaded(sceneName_); });
    sceneLoaded_.Raise(sceneName_);
    StartupHooks::RunAfter();
    return true;
}

void Engine::LogException(Behaviour& b, const char* step, const char* what) {
    std::string where = b.object_ ? b.object_->Path() : std::string("?");
    Log::Exception(fmt::format("{}: {}", b.TypeName(), what),
                   fmt::format("at {}.{} ({})", b.TypeName(), step, where));
}

// Calls one kind of step on the started behaviours in its list. Those enabled during the walk are
// appended past n and wait for the next walk; those disabled turn into null entries. Nothing may
// compact the list meanwhile, or the walk would miss or repeat behaviours.
template <class Call>
void Engine::ForEachActive(unsigned stepBit, const char* stepName, Call step) {
    // Anything may be created or destroyed by a step: walk by index and check each entry as we go.
    const int kind = std::countr_zero(stepBit);
    std::vector<Behaviour*>& list = stepLists_[kind];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_) continue;
        Guard(*b, stepName, [&] { step(*b); });
        // The step may have disabled its own behaviour, or disabled and enabled it again in a new
        // slot. The entry at i is dropped only if the behaviour still holds that slot.
        if (!(b->steps_ & stepBit) && b->stepSlots_[kind] == i) {
            // Its type has no such step: it has been called for the last time.
            list[i] = nullptr;
            b->stepSlots_[kind] = Behaviour::kNoSlot;
            stepHoles_[kind] = std::min(stepHoles_[kind], i);
        }
    }
}

void Engine::Step(float frameTime) {
    if (frameTime < 0) frameTime = 0;
    ++time_.frameCount;
    // Game time takes the capped and scaled frame, real time the whole one. With maxDeltaTime 0.1
    // and timeScale 0.5, a frame of 0.3 s adds 0.3 to realTime but 0.05 to gameTime.
    time_.unscaledDeltaTime = std::min(frameTime, time_.maxDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.realTime += frameTime;
    time_.gameTime += time_.deltaTime;

    MainThread::Drain();
    Input::BeginFrame();
    for (auto* s : systems_)
        s->FrameBegin();
    // Has to come before the physics and frame steps, which pass over behaviours that have not
    // started.
    RunFirstFrames();
    // Comes after the first frame steps, so behaviours that started in this frame have had
    // OnFirstFrame before they hear of the focus.
    if (!focusAnnounced_) {
        focusAnnounced_ = true;
        if (focused_) DeliverFocus(true);
    }
    PhysicsSteps();
    ForEachActive(Behaviour::kFrameStep, "frame", [](Behaviour& b) { b.OnFrame(); });
    routines_.ResumeTimed();
    calls_.Run();
    ForEachActive(Behaviour::kLateFrameStep, "late frame", [](Behaviour& b) { b.OnLateFrame(); });
    ForEachActive(Behaviour::kDrawStep, "draw", [](Behaviour& b) { b.OnDraw(); });
    for (auto* s : systems_)
        s->Draw();
    routines_.ResumeEndOfFrame();

    if (!delayedDestroy_.empty()) {
        // An OnDestroy step may append to this list, so the entry is copied out and erased before
        // its object is marked. The index stays put after an erase, because the next entry has
        // moved into its place.
        for (size_t i = 0; i < delayedDestroy_.size();) {
            if (time_.gameTime + 1e-6 >= delayedDestroy_[i].second) {
                ObjectRef ref = delayedDestroy_[i].first;
                delayedDestroy_.erase(delayedDestroy_.begin() + long(i));
                if (ref) MarkDestroyed(*ref);
            } else {
                ++i;
            }
        }
    }
    // By now the frame's steps are over, so no step loop is left holding a pointer to what is
    // freed or an index into a list that gets compacted.
    FreeDestroyed();
    if (!pendingScene_.empty()) SwitchScene();
    CompactActive();
    routines_.Compact();
    for (auto* s : systems_)
        s->FrameEnd();
}

void Engine::RunFirstFrames() {
    if (pendingStart_.empty()) return;
    // Behaviours enabled during these steps start next frame.
    std::vector<std::pair<Behaviour*, HandleId>> batch;
    // Working on a swapped-out batch lets OnFirstFrame enable behaviours, which appends to
    // pendingStart_, without disturbing this loop.
    batch.swap(pendingStart_);
    for (auto& [b, id] : batch) {
        // The handle is checked before the pointer is touched: the behaviour may have been
        // destroyed and freed since it was queued.
        if (HandleTable::Resolve(id) == nullptr) continue;
        // Cleared even when the start is skipped, so that a later Enable can queue the behaviour
        // again.
        b->startQueued_ = false;
        if (!b->live_ || b->started_) continue;  // disabled before its first frame: starts when enabled
        b->started_ = true;
        // Captured by a new name: clang 14 cannot capture a structured binding.
        Guard(*b, "first frame", [behaviour = b] { behaviour->OnFirstFrame(); });
    }
    if (pendingStart_.empty()) {
        batch.clear();
        pendingStart_.swap(batch);  // keep the capacity
    }
}

// Spends game time in steps of fixed length and carries the rest over. With a step of 0.02, a
// frame of 0.05 runs two steps and keeps 0.01. With a limit of 5, a frame of 0.2 runs five steps
// and the remaining 0.1 is dropped.
void Engine::PhysicsSteps() {
    const float step = time_.fixedDeltaTime;
    physicsTime_ += time_.deltaTime;
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under a full step still count as one.
    while (physicsTime_ + 1e-7 >= step) {
        if (steps == config_.maxPhysicsStepsPerFrame) {
            physicsTime_ = 0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        time_.inPhysicsStep = true;
        ForEachActive(Behaviour::kPhysicsStep, "physics step", [](Behaviour& b) { b.OnPhysicsStep(); });
        for (auto* s : systems_)
            s->PhysicsStep(step);
        // A separate loop, so every system has finished its step before the first contact reaches
        // game code.
        for (auto* s : systems_)
            s->DeliverContacts();
        time_.inPhysicsStep = false;
        physicsTime_ -= step;
        ++steps;
    }
}

void Engine::SetFocus(bool focused) {
    // The first frame announces the focus the application starts with; after that only changes count,
    // so a window system that also reports its first focus does not announce it twice.
    if (!focusAnnounced_ || focused == focused_) {
        focused_ = focused;
        return;
    }
    focused_ = focused;
    DeliverFocus(focused);
}

void Engine::DeliverFocus(bool focused) {
    for (size_t i = 0, n = active_.size(); i < n; ++i)
        if (Behaviour* b = active_[i]) Guard(*b, "focus", [&] { b->OnFocus(focused); });
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the steps run, so a Quit called from OnQuit returns at once.
    quitDone_ = true;
    for (size_t i = 0, n = active_.size(); i < n; ++i)
        if (Behaviour* b = active_[i]) Guard(*b, "quit", [b] { b->OnQuit(); });
}

void Engine::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// Scenes ------------------------------------------------------------------------------------------

bool Engine::SceneExists(const std::string& name) const {
    // The name becomes part of a file path, so an empty name and one containing a slash or two
    // dots in a row count as unknown.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(config_.assets / "scenes" / (name + ".json"), ec);
}

// Only notes the name; the switch happens at the end of Step. A second valid request in the same
// frame replaces the first.
bool Engine::RequestScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("Scene \"{}\" not found", name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

void Engine::BuildScene(const std::string& name, std::vector<SceneObject*>& roots, std::string& error) {
    if (!SceneExists(name)) {
        error = fmt::format("Scene \"{}\" not found", name);
        return;
    }
    auto file = config_.assets / "scenes" / (name + ".json");
    {
        BuildScope building(*this);
        if (!DataFile::LoadScene(*this, file, roots, error)) {
            FreeDestroyed();  // between frames: nothing half-built stays behind
            return;
        }
    }
    // Activated after the build scope has closed and all roots exist, so an OnCreate can find
    // objects from the rest of the scene. An earlier root's steps may have destroyed a later one,
    // hence the check.
    for (SceneObject* r : roots)
        if (!r->destroyed_ && r->ActiveInHierarchy()) ActivateTree(*r);
}

void Engine::SwitchScene() {
    // Taken out before anything runs, so a scene requested during this switch is kept for the end
    // of the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    // Systems hear of it while the old scene's objects are still there.
    for (auto* s : systems_)
        s->SceneUnloading();
    // Gathered first, because the steps run by MarkDestroyed may create objects and so move
    // objects_. Templates and kept roots stay, along with their children.
    std::vector<SceneObject*> leaving;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_ && !o->template_ && !o->keep_) leaving.push_back(o.get());
    for (SceneObject* o : leaving)
        MarkDestroyed(*o);
    FreeDestroyed();

    std::vector<SceneObject*> roots;
    std::string error;
    BuildScene(name, roots, error);
    if (!error.empty()) Log::Error(error);
    sceneName_ = name;
    for (size_t i = 0, n = active_.size(); i < n; ++i)
        if (Behaviour* b = active_[i]) Guard(*b, "scene loaded", [&] { b->OnSceneLoaded(name); });
    sceneLoaded_.Raise(name);
}

}  // namespace platform
