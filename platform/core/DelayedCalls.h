// Calls of a behaviour's method after a delay in game seconds. They run after the frame's routines,
// ignore the object's active state, and end with their owner.
#pragma once

#include <cstring>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Time.h"

namespace platform {

class Behaviour;

class DelayedCalls {
  public:
    using Thunk = void (*)(Behaviour*, const void* method);
    static constexpr size_t kMethodSize = 16;

    explicit DelayedCalls(const TimeState& time) : time_(time) {}

    void Add(Behaviour* owner, HandleId ownerId, Thunk thunk, const void* method, size_t size, float delay);
    // A null method cancels every call of the owner.
    void Cancel(HandleId owner, const void* method, size_t size);
    bool Pending(HandleId owner, const void* method, size_t size) const;
    void Run();
    size_t Count() const { return calls_.size(); }

  private:
    struct Call {
        Behaviour* owner;
        HandleId ownerId;
        Thunk thunk;
        char method[kMethodSize];
        double due;
        uint64_t frame;
        bool cancelled;
    };
    bool Matches(const Call& c, HandleId owner, const void* method, size_t size) const;

    const TimeState& time_;
    std::vector<Call> calls_;
    int running_ = 0;
};

}  // namespace platform
