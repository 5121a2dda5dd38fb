#include "platform/web/WebWorkers.h"

#include "platform/web/ReceivedBytes.h"
#include "platform/web/WebFetch.h"

#include <httplib.h>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

constexpr int workerCount = 2;
// httplib can't be stopped while it is still connecting; the watchdog tries again this often until
// the worker lets go of the job.
constexpr auto stopRetry = std::chrono::milliseconds(50);
// How often the received bytes of connections still reading headers are looked at: a fast server
// gets at most this long past the cap.
constexpr auto headerPoll = std::chrono::milliseconds(5);

// Whether a connection still in its headers has taken in more than they may hold. The count includes
// any part of the body that came before the library finished the headers, so that much is allowed too.
bool HeadersOverCap(const WebJob& job) {
    if (job.headersDone) return false;
    std::optional<uint64_t> received = ReceivedBytes(job.socket);
    return received && *received > job.settings.headerCap + job.settings.bodyCap;
}

}  // namespace

WebWorkers& WebWorkers::Instance() {
    // Made on first use, after the frame-thread hand-off's own statics, so it is destroyed (and its
    // threads joined) while the hand-off still exists.
    static WebWorkers instance;
    return instance;
}

WebWorkers::~WebWorkers() {
    ShutDown();
}

void WebWorkers::Submit(std::shared_ptr<WebJob> job) {
    {
        std::lock_guard lock(mutex);
        if (workers.empty()) {
            for (int i = 0; i < workerCount; ++i)
                workers.emplace_back([this] { WorkerLoop(); });
            watchdog = std::thread([this] { WatchdogLoop(); });
        }
        queue.push_back(std::move(job));
    }
    workReady.notify_one();
}

void WebWorkers::WakeWatchdog() {
    // Taking the lock orders this after the watchdog's last look at the flags, so the wake isn't lost.
    { std::lock_guard lock(mutex); }
    watchdogWake.notify_one();
}

void WebWorkers::ShutDown() {
    std::deque<std::shared_ptr<WebJob>> dropped;
    {
        std::lock_guard lock(mutex);
        if (workers.empty()) return;
        stopping = true;
        dropped.swap(queue);
        for (auto& entry : running)
            entry.job->aborted = true;
    }
    workReady.notify_all();
    watchdogWake.notify_all();
    for (auto& worker : workers)
        worker.join();
    {
        std::lock_guard lock(mutex);
        watchdogQuit = true;
    }
    watchdogWake.notify_all();
    watchdog.join();

    {
        std::lock_guard lock(mutex);
        workers.clear();
        stopping = false;
        watchdogQuit = false;
    }
    for (auto& job : dropped)
        job->onDone(WebResult{0, "shut down", {}});
}

void WebWorkers::WorkerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        workReady.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::shared_ptr<WebJob> job = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        RunJob(job);
        lock.lock();
    }
}

void WebWorkers::RunJob(const std::shared_ptr<WebJob>& job) {
    std::shared_ptr<httplib::Client> client = MakeWebClient(*job);
    if (!client) {
        job->onDone(WebResult{0, "unsupported URL \"" + job->url.Origin() + "\"", {}});
        return;
    }
    {
        // Checked under the lock the shut-down takes, so no job gets on the network after it.
        std::lock_guard lock(mutex);
        if (stopping) job->aborted = true;
        if (!job->aborted) running.push_back({job, client});
    }
    WebResult result;
    if (job->aborted) {
        result.error = "aborted";
    } else {
        watchdogWake.notify_one();
        result = FetchWeb(*client, *job);
        std::lock_guard lock(mutex);
        std::erase_if(running, [&](const Running& entry) { return entry.job == job; });
    }
    job->onDone(std::move(result));
}

void WebWorkers::WatchdogLoop() {
    std::unique_lock lock(mutex);
    std::vector<std::shared_ptr<httplib::Client>> toStop;
    while (!watchdogQuit) {
        auto now = std::chrono::steady_clock::now();
        auto wakeAt = std::chrono::steady_clock::time_point::max();
        for (auto& entry : running) {
            WebJob& job = *entry.job;
            if (!job.aborted && now >= job.deadline) job.timedOut = true;
            if (!job.aborted && !job.timedOut && HeadersOverCap(job)) job.headersTooLarge = true;
            if (job.aborted || job.timedOut || job.headersTooLarge) {
                toStop.push_back(entry.client);
                wakeAt = std::min(wakeAt, now + stopRetry);
            } else {
                wakeAt = std::min(wakeAt, job.headersDone ? job.deadline : now + headerPoll);
            }
        }
        if (!toStop.empty()) {
            // stop() may wait for a connect in progress; the lock must not be held meanwhile.
            lock.unlock();
            for (auto& client : toStop)
                client->stop();
            toStop.clear();
            lock.lock();
        }
        if (wakeAt == std::chrono::steady_clock::time_point::max()) {
            watchdogWake.wait(lock);
        } else {
            watchdogWake.wait_until(lock, wakeAt);
        }
    }
}

}  // namespace platform
