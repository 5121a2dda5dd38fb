// Input events queued from any thread (the front end may post from its event thread) and applied on
// the frame thread at the start of a frame.
#pragma once

#include <mutex>
#include <vector>

namespace platform {

template <class Event>
class EventQueue {
  public:
    void Push(const Event& e) {
        std::lock_guard lock(mutex_);
        queued_.push_back(e);
    }

    // Applies, in order, what was queued before the call; what is queued meanwhile waits for the next
    // drain. The lock is not held while applying, and both lists keep their memory.
    template <class Apply>
    void Drain(Apply&& apply) {
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) return;
            applying_.swap(queued_);
        }
        for (const Event& e : applying_)
            apply(e);
        applying_.clear();
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        queued_.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<Event> queued_, applying_;
};

}  // namespace platform
