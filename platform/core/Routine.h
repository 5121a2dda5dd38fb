// Timed routines: C++20 coroutines owned by a behaviour. A function returning a Routine does not start
// it; Behaviour::StartRoutine does. A routine waits with `co_await` on game seconds, real seconds, the
// next frame, the end of the frame, a condition, or another routine, and stops (its frame destroyed,
// nothing after the pending wait runs) when stopped by handle or when its owner is destroyed.
#pragma once

#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/Handle.h"

namespace platform {

class RoutineScheduler;

enum class WaitKind : unsigned char { None, GameTime, RealTime, NextFrame, EndOfFrame, Condition, Routine };

// A weak handle to a started routine.
struct RoutineHandle {
    HandleId id;
    bool IsRunning() const { return HandleTable::Resolve(id) != nullptr; }
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        HandleId self;
        size_t index = 0;  // in the scheduler's list
        WaitKind wait = WaitKind::None;
        double until = 0;
        unsigned long long epoch = 0;
        bool (*condition)(void*) = nullptr;
        void* conditionSelf = nullptr;
        HandleId awaited;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from a pool, so routines started again and again in play do not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // `co_await Other()` starts Other on the same owner and resumes when it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

namespace detail {
// Sets the wait of the suspending routine; defined with the scheduler.
void SetWait(Routine::Handle h, WaitKind kind, double seconds);
void SetCondition(Routine::Handle h, bool (*condition)(void*), void* self);
void SetAwaited(Routine::Handle h, HandleId awaited);
}  // namespace detail

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Real seconds ignore the time scale.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes after the frame's late-frame step and drawing.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Checked once a frame, with the time waits, from the next frame on. The predicate must be trivially
// destructible (capture pointers, not owners): g++ 12 may destroy a co_await temporary twice.
template <class Predicate>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<Predicate>, "capture raw pointers or references");
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetCondition(h, &Check, this); }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return bool(static_cast<WaitUntil*>(self)->predicate()); }
};

template <class Predicate>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<Predicate>, "capture raw pointers or references");
    Predicate predicate;
    explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetCondition(h, &Check, this); }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return !bool(static_cast<WaitWhile*>(self)->predicate()); }
};

// `co_await handle` waits for an already started routine to end.
struct RoutineAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h) const { detail::SetAwaited(h, target.id); }
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) {
    return RoutineAwaiter{h};
}

}  // namespace platform
