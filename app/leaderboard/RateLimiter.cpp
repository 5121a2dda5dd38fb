#include "app/leaderboard/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace leaderboard {

RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

int RateLimiter::Take(const std::string& address, int64_t nowMs) {
    if (perSecond_ <= 0) return 0;
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, nowMs});
    Bucket& bucket = it->second;
    // A clock that stepped back refills nothing.
    const int64_t elapsed = std::max<int64_t>(nowMs - bucket.at, 0);
    bucket.tokens = std::min(burst_, bucket.tokens + double(elapsed) * perSecond_ / 1000.0);
    bucket.at = std::max(bucket.at, nowMs);
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        if (added && buckets_.size() >= nextSweep_) Forget(nowMs);
        return 0;
    }
    return std::max(1, int(std::ceil((1.0 - bucket.tokens) / perSecond_)));
}

void RateLimiter::Forget(int64_t nowMs) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        return b.tokens + double(std::max<int64_t>(nowMs - b.at, 0)) * perSecond_ / 1000.0 >= burst_;
    });
    // Sweeps stay rare however many addresses are busy at once.
    nextSweep_ = std::max<size_t>(1024, buckets_.size() * 2);
}

}  // namespace leaderboard
