// The ad network's clock and its delivery thread. The clock is simulated: it moves only when the frame
// loop or a test advances it, so latency is measured in frames, never by the wall clock. Work that falls
// due runs on the one worker thread, in due order, as a real SDK's callbacks arrive on a thread of its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class AdScheduler {
  public:
    AdScheduler();
    ~AdScheduler();
    AdScheduler(const AdScheduler&) = delete;
    AdScheduler& operator=(const AdScheduler&) = delete;

    // Safe from any thread, the worker included.
    void At(double due, std::function<void()> work);
    void After(double delay, std::function<void()> work);
    double Now() const;
    void Advance(double seconds);

    // Blocks until everything due by now has run; false on timeout, or when called from the worker.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Waits for the worker, then drops what is pending and sets the clock back to 0.
    void Reset();
    std::thread::id WorkerId() const { return worker_.get_id(); }
    size_t Pending() const;
    // How many times the worker has been woken: once for work that falls due, never for a clock that
    // moves while nothing is due.
    uint64_t Wakeups() const;

  private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> work;
    };
    static bool Later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    bool DueLocked() const { return !items_.empty() && items_.front().due <= now_; }
    void Run();
    // Runs the earliest due item, if any, with the lock released meanwhile.
    bool RunOneDue(std::unique_lock<std::mutex>& lock);
    void WakeIfDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Item> items_;  // a heap, earliest first
    double now_ = 0;
    uint64_t seq_ = 0;
    uint64_t wakeups_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // last: it starts once the rest is built
};

}  // namespace platform
