// One request as the worker threads see it. The worker queue owns it; the request the game holds
// keeps only a weak reference, for aborting.
#pragma once

#include "platform/web/WebSettings.h"
#include "platform/web/WebUrl.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace platform {

struct WebResult {
    long status = 0;
    std::string error;
    std::string body;
};

struct WebJob {
    WebUrl url;
    std::string method = "GET";
    // Sent with a POST, as `contentType`.
    std::string body;
    std::string contentType;
    WebSettings settings;
    // Counted from when the game made the request, so time spent queued counts too.
    std::chrono::steady_clock::time_point deadline;
    // Runs on a worker when the job ends; hands the result to the frame thread.
    std::function<void(WebResult)> onDone;

    std::atomic<bool> aborted{false};
    // Set by the watchdog when it cut the connection at the deadline.
    std::atomic<bool> timedOut{false};

    // The connection's socket while the headers arrive, so the watchdog can count what came in.
    std::atomic<int> socket{-1};
    std::atomic<bool> headersDone{false};
    // Set by the watchdog when it cut the connection for headers over the cap.
    std::atomic<bool> headersTooLarge{false};
};

}  // namespace platform
