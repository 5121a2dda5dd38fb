#include "app/leaderboard/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

TEST(RateLimiter, LetsABurstThroughThenOneRequestPerRefill) {
    leaderboard::RateLimiter limiter(2.0, 3);  // two a second, three at once
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a", 0), 0);
    EXPECT_EQ(limiter.Take("a", 0), 1) << "the next token comes in half a second: retry after 1 s";
    EXPECT_EQ(limiter.Take("b", 0), 0) << "another address has its own bucket";
    EXPECT_EQ(limiter.Take("a", 499), 1);
    EXPECT_EQ(limiter.Take("a", 500), 0);
    EXPECT_EQ(limiter.Take("a", 500), 1);
    // A long rest saves up no more than the burst.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a", 3'600'000), 0);
    EXPECT_NE(limiter.Take("a", 3'600'000), 0);
    // A clock that steps back gives nothing back.
    EXPECT_NE(limiter.Take("a", 0), 0);

    leaderboard::RateLimiter slow(1.0 / 60, 1);  // one a minute
    EXPECT_EQ(slow.Take("a", 0), 0);
    EXPECT_EQ(slow.Take("a", 0), 60);
}

TEST(RateLimiter, ForgetsAddressesThatHaveRested) {
    leaderboard::RateLimiter limiter(10.0, 5);
    for (int i = 0; i < 5000; ++i)
        limiter.Take("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), int64_t(i) * 10);
    EXPECT_LT(limiter.Tracked(), 2100u) << "the buckets of addresses long quiet were kept";
    // A busy address keeps its empty bucket through a sweep.
    for (int i = 0; i < 5; ++i)
        limiter.Take("busy", 50'000);
    for (int i = 0; i < 3000; ++i)
        limiter.Take("x" + std::to_string(i), 50'000);
    EXPECT_NE(limiter.Take("busy", 50'000), 0);
}

}  // namespace
