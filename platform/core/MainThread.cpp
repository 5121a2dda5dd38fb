/*
 * Holds a locked queue of work that any thread may add to and that the frame loop runs in posting
 * order. It also remembers which thread is the frame thread.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex mutex;
std::vector<std::function<void()>> queue;
std::vector<std::function<void()>> running;
// Until BindToCurrentThread is called, this is the thread that initialised the program's statics.
std::thread::id frameThread = std::this_thread::get_id();

}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

void MainThread::Drain() {
    {
        std::lock_guard lock(mutex);
        if (queue.empty()) return;
        // The swap empties the queue under the lock, and the work then runs without it. Work can
        // therefore call Post without deadlocking, and what it posts lands in queue for the next
        // drain.
        running.swap(queue);
    }
    for (auto& work : running)
        work();
    running.clear();
}

bool MainThread::IsFrameThread() {
    return std::this_thread::get_id() == frameThread;
}

void MainThread::BindToCurrentThread() {
    frameThread = std::this_thread::get_id();
}

void MainThread::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
}

size_t MainThread::Pending() {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace platform
