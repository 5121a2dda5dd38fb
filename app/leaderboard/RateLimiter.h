// A token bucket per client address: each request takes a token, tokens come back at a steady rate
// up to a burst. Time is given by the caller (milliseconds of any steady clock), so it is tested in
// simulated time. The table forgets addresses whose buckets have filled up again, so a crowd of
// passing clients does not grow it for ever.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace leaderboard {

class RateLimiter {
  public:
    // `perSecond` tokens a second, at most `burst` saved up. perSecond <= 0 lets everything through.
    RateLimiter(double perSecond, double burst);

    // 0 when the request may go ahead (its token taken), else the whole seconds until it may.
    int Take(const std::string& address, int64_t nowMs);

    size_t Tracked() const { return buckets_.size(); }

  private:
    struct Bucket {
        double tokens = 0;
        int64_t at = 0;
    };
    void Forget(int64_t nowMs);

    double perSecond_;
    double burst_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t nextSweep_ = 1024;
};

}  // namespace leaderboard
