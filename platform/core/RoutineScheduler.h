// Runs the timed routines of one engine: starts them, resumes them in their frame phase, and ends them
// with their owner. Routines resume in the order they were started.
#pragma once

#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace platform {

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, HandleId owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(HandleId owner);
    void StopAll();

    // Waits on time, the next frame or a condition.
    void ResumeTimed();
    void ResumeEndOfFrame();
    // Drops ended routines from the list; only between phases.
    void Compact();

    size_t Running() const { return entries_.size() - dead_; }

    // For the awaiters.
    void SetWait(Routine::Handle h, WaitKind kind, double seconds);
    void SetCondition(Routine::Handle h, bool (*condition)(void*), void* self);
    void SetAwaited(Routine::Handle h, HandleId awaited);
    bool StopRequested(Routine::Handle h) const;
    HandleId OwnerOf(Routine::Handle h) const;

  private:
    struct Entry {
        Routine::Handle handle;
        HandleId owner;
        bool running = false;
        bool stop = false;
        bool dead = false;
    };

    void Resume(size_t index);
    void Finish(size_t index);
    bool Due(const Routine::promise_type& p) const;

    const TimeState& time_;
    std::vector<Entry> entries_;
    size_t dead_ = 0;
    unsigned long long endEpoch_ = 1;
};

}  // namespace platform
