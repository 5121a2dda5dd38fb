#include "platform/sdk/ads/AdScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform {

// Without threads, what falls due runs when the frame loop advances the clock: still later than the
// call that asked for it, as a callback from the host's event loop would.
AdScheduler::AdScheduler() {
    if constexpr (kHasThreads) worker_ = std::thread([this] { Run(); });
}

AdScheduler::~AdScheduler() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AdScheduler::At(double due, std::function<void()> work) {
    std::unique_lock lock(mutex_);
    // The sequence number breaks ties: two items due at 1.0 run in the order they were added.
    items_.push_back({due, ++seq_, std::move(work)});
    std::push_heap(items_.begin(), items_.end(), Later);
    WakeIfDue(lock);
}

void AdScheduler::After(double delay, std::function<void()> work) {
    std::unique_lock lock(mutex_);
    double due = now_ + std::max(0.0, delay);
    // At locks the same non-recursive mutex, so it must be free before the call.
    lock.unlock();
    At(due, std::move(work));
}

double AdScheduler::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void AdScheduler::Advance(double seconds) {
    if (!(seconds > 0)) return;
    std::unique_lock lock(mutex_);
    now_ += seconds;
    if constexpr (!kHasThreads) {
        while (RunOneDue(lock)) {
        }
        return;
    }
    WakeIfDue(lock);
}

void AdScheduler::WakeIfDue(std::unique_lock<std::mutex>& lock) {
    // The worker sleeps until something is due; the simulated clock is the only thing that makes it so,
    // so every other moment would wake it for nothing.
    if (!kHasThreads || !DueLocked()) return;
    ++wakeups_;
    lock.unlock();
    wake_.notify_all();
}

uint64_t AdScheduler::Wakeups() const {
    std::lock_guard lock(mutex_);
    return wakeups_;
}

bool AdScheduler::WaitIdle(std::chrono::milliseconds timeout) {
    if constexpr (!kHasThreads) {
        std::unique_lock lock(mutex_);
        while (RunOneDue(lock)) {
        }
        return true;
    }
    if (std::this_thread::get_id() == WorkerId()) return false;
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !busy_ && !DueLocked(); });
}

void AdScheduler::Reset() {
    if (!WaitIdle(std::chrono::seconds(10)))
        Log::Warning("Ad network: the worker did not settle before a reset");
    std::lock_guard lock(mutex_);
    items_.clear();
    now_ = 0;
}

size_t AdScheduler::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size() + (busy_ ? 1 : 0);
}

void AdScheduler::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || DueLocked(); });
        if (stop_) return;
        RunOneDue(lock);
    }
}

bool AdScheduler::RunOneDue(std::unique_lock<std::mutex>& lock) {
    {
        if (!DueLocked()) return false;
        std::pop_heap(items_.begin(), items_.end(), Later);
        std::function<void()> work = std::move(items_.back().work);
        items_.pop_back();
        busy_ = true;
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("Ad network: a callback threw: {}", e.what());
        } catch (...) {
            Log::Error("Ad network: a callback threw");
        }
        work = nullptr;  // what it captured goes now, off the lock
        lock.lock();
        busy_ = false;
        if (!DueLocked()) idle_.notify_all();
    }
    return true;
}

}  // namespace platform
