// The leaderboard's HTTP API on a server base: submitting a run, asking after it, the top of a road
// for all time, the day or the week, and a player's standing. Every answer is JSON; refusals are
// {"error": a sentence a player can read}. Clocks are given, so tests run it in simulated time.
#pragma once

#include "app/leaderboard/RateLimiter.h"
#include "app/leaderboard/Store.h"
#include "app/serverbase/HttpServer.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace leaderboard {

struct ApiLimits {
    size_t maxRunBytes = 2 * 1024 * 1024;
    // Every request from one address.
    double requestsPerSecond = 20;
    double requestBurst = 60;
    // Submissions from one address, on top of that.
    double submitsPerMinute = 6;
    double submitBurst = 5;
    // Runs from one address waiting for a verdict at once.
    int maxPendingPerAddress = 20;
};

struct ApiClocks {
    std::function<int64_t()> wallMs;    // the board's days and weeks, submission times
    std::function<int64_t()> steadyMs;  // the rate limits
    static ApiClocks System();
};

class Api {
  public:
    Api(Store& store, ApiLimits limits, ApiClocks clocks);

    serverbase::Response Handle(const serverbase::Request& request);
    void Install(serverbase::HttpServer& server);

  private:
    serverbase::Response Submit(const serverbase::Request& request);
    serverbase::Response RunStatus(const std::string& idText);
    serverbase::Response Top(const serverbase::Request& request);
    serverbase::Response PlayerOf(const serverbase::Request& request);

    Store& store_;
    ApiLimits limits_;
    ApiClocks clocks_;
    RateLimiter requests_;
    RateLimiter submits_;
};

}  // namespace leaderboard
