// A behaviour: a piece of game logic (or an engine part such as a collider) attached to a scene object.
// The engine calls its steps in the frame order; a step a type does not override costs nothing after
// its first call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/DelayedCalls.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Engine;
class Collider;
struct Collision;
struct TypeInfo;

// A weak handle to a behaviour of type T: reads as null the moment the behaviour or its object is
// destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* b);  // defined below Behaviour
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

class Behaviour {
  public:
    Behaviour() = default;
    // Copies made by instantiation carry settings, never engine state.
    Behaviour(const Behaviour&) : Behaviour() {}
    Behaviour& operator=(const Behaviour&) { return *this; }
    virtual ~Behaviour() = default;
    // Behaviours come and go with the objects of a run: their memory is recycled by size.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    SceneObject& Object() const { return *object_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }
    HandleId Id() const { return id_; }
    const TypeInfo& Type() const { return *type_; }
    const std::string& TypeName() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    template <class T>
    void CallLater(void (T::*method)(), float delay);
    template <class T>
    void CancelCall(void (T::*method)());
    void CancelAllCalls();
    template <class T>
    bool IsCallPending(void (T::*method)()) const;

    // Steps; override what the type needs.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() { steps_ &= ~kFrameStep; }
    virtual void OnLateFrame() { steps_ &= ~kLateFrameStep; }
    virtual void OnPhysicsStep() { steps_ &= ~kPhysicsStep; }
    virtual void OnDraw() { steps_ &= ~kDrawStep; }  // immediate-mode drawing
    virtual void OnTriggerEntry(Collider& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnSceneLoaded(const std::string& /*scene*/) {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

    static constexpr unsigned kFrameStep = 1, kLateFrameStep = 2, kPhysicsStep = 4, kDrawStep = 8;

  private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    HandleId id_;
    static constexpr int kStepKinds = 4;
    static constexpr uint32_t kNoSlot = ~0u;
    unsigned steps_ = ~0u;
    size_t activeIndex_ = 0;
    uint32_t stepSlots_[kStepKinds] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};  // in the engine's step lists
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
    bool hasRoutines_ = false;

    void AddCall(DelayedCalls::Thunk thunk, const void* method, size_t size, float delay);
    void CancelCallRaw(const void* method, size_t size);
    bool CallPendingRaw(const void* method, size_t size) const;
};

inline HandleId BehaviourHandleOf(const Behaviour* b) {
    return b ? b->Id() : HandleId{};
}

template <class T>
Ref<T>::Ref(T* b) : id_(b ? static_cast<const Behaviour*>(b)->Id() : HandleId{}) {}

template <class T>
T* Ref<T>::Get() const {
    void* p = HandleTable::Resolve(id_);
    return p ? static_cast<T*>(static_cast<Behaviour*>(p)) : nullptr;
}

template <class T>
void Behaviour::CallLater(void (T::*method)(), float delay) {
    static_assert(sizeof(method) <= DelayedCalls::kMethodSize);
    AddCall(
        [](Behaviour* b, const void* m) {
            void (T::*mp)();
            std::memcpy(&mp, m, sizeof(mp));
            (static_cast<T*>(b)->*mp)();
        },
        &method, sizeof(method), delay);
}

template <class T>
void Behaviour::CancelCall(void (T::*method)()) {
    CancelCallRaw(&method, sizeof(method));
}

template <class T>
bool Behaviour::IsCallPending(void (T::*method)()) const {
    return CallPendingRaw(&method, sizeof(method));
}

}  // namespace platform
