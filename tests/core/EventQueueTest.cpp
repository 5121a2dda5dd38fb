// The input queues' hand-off: events come out once each, in order, and what arrives while a frame
// applies its events waits for the next frame.
#include "platform/input/EventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::EventQueue;

TEST(EventQueue, WhatIsQueuedWhileDrainingWaitsForTheNextDrain) {
    EventQueue<int> queue;
    std::vector<int> seen;
    queue.Push(1);
    queue.Push(2);
    queue.Drain([&](int e) {
        seen.push_back(e);
        if (e == 1) queue.Push(3);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    seen.clear();
    queue.Drain([&](int e) { seen.push_back(e); });
    EXPECT_EQ(seen, (std::vector<int>{3}));
    queue.Drain([&](int e) { seen.push_back(e); });
    EXPECT_EQ(seen, (std::vector<int>{3})) << "each event comes out once";

    queue.Push(4);
    queue.Clear();
    queue.Drain([&](int e) { seen.push_back(e); });
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

TEST(EventQueue, EventsFromAnotherThreadArriveOnceEachInOrder) {
    EventQueue<int> queue;
    constexpr int kEvents = 20000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kEvents; ++i)
            queue.Push(i);
        done = true;
    });
    std::vector<int> seen;
    auto drain = [&] { queue.Drain([&](int e) { seen.push_back(e); }); };
    while (!done)
        drain();  // while the producer is still pushing
    producer.join();
    drain();
    ASSERT_EQ(seen.size(), size_t(kEvents));
    for (int i = 0; i < kEvents; ++i)
        ASSERT_EQ(seen[size_t(i)], i);
}
