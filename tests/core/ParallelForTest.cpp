// Work spread over the cores: every index once, whatever the count, and on this thread alone when
// one thread is asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/ParallelFor.h"

TEST(ParallelFor, CallsEveryIndexOnce) {
    for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(1000)}) {
        std::vector<std::atomic<int>> calls(count);
        platform::ParallelFor(count, [&](size_t i) { ++calls[i]; });
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(calls[i].load(), 1) << "index " << i << " of " << count;
    }
    EXPECT_GE(platform::UsableCores(), 1u);
}

TEST(ParallelFor, OneThreadIsTheCallersOwn) {
    const auto caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    platform::ParallelFor(
        50, [&](size_t) { elsewhere += std::this_thread::get_id() != caller; }, 1);
    EXPECT_EQ(elsewhere.load(), 0);
}
