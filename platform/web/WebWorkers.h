// The threads that run web requests: two workers taking jobs from a queue, and a watchdog that cuts
// the connection of a job past its deadline or aborted while it waits on the network.
//
// Two workers, not a thread per request: the game has one or two requests out at a time, so a slow
// server can't hold up the next request, and a burst of requests queues instead of spawning threads.
// The watchdog is needed because a worker blocked in a read can't watch the clock itself.
#pragma once

#include "platform/web/WebJob.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace platform {

class WebWorkers {
  public:
    static WebWorkers& Instance();
    ~WebWorkers();

    // Starts the threads on first use. The job's onDone runs on a worker, exactly once.
    void Submit(std::shared_ptr<WebJob> job);
    // Wakes the watchdog to cut a job that is already on the network; the job's flag is set already.
    void WakeWatchdog();
    // Ends every job (queued ones report "shut down") and joins the threads. Submit starts them again.
    void ShutDown();

  private:
    struct Running {
        std::shared_ptr<WebJob> job;
        std::shared_ptr<httplib::Client> client;
    };

    void WorkerLoop();
    void WatchdogLoop();
    void RunJob(const std::shared_ptr<WebJob>& job);

    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable watchdogWake;
    std::deque<std::shared_ptr<WebJob>> queue;
    std::vector<Running> running;
    std::vector<std::thread> workers;
    std::thread watchdog;
    bool stopping = false;
    bool watchdogQuit = false;
};

}  // namespace platform
