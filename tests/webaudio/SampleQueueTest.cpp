// The queue between the frame's mixing and the device: frames come out in the order they went in,
// across the ring's end, and a device that asks for more than was mixed hears silence, counted.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/webaudio/SampleQueue.h"

namespace {

using platform::SampleQueue;

// Stereo frames whose left sample is `first`, `first + 1`, ... and right the negative.
std::vector<float> Frames(int first, size_t count) {
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(float(first) + float(i));
        out.push_back(-(float(first) + float(i)));
    }
    return out;
}

TEST(SampleQueue, KeepsOrderAcrossTheRingsEndAndTakesNoMoreThanItsRoom) {
    SampleQueue queue(8, 2);
    std::vector<float> out(2 * 8);
    EXPECT_EQ(queue.Push(Frames(0, 6).data(), 6), 6u);
    EXPECT_EQ(queue.Pop(out.data(), 5), 5u);
    // The tail now wraps: 1 frame left, 7 of room, 9 offered.
    EXPECT_EQ(queue.Push(Frames(6, 9).data(), 9), 7u);
    EXPECT_EQ(queue.Frames(), 8u);
    EXPECT_EQ(queue.Room(), 0u);
    EXPECT_EQ(queue.Pop(out.data(), 8), 8u);
    EXPECT_EQ(out, Frames(5, 8));
    EXPECT_EQ(queue.Underruns(), 0u);
}

TEST(SampleQueue, ADeviceAheadOfTheFramesHearsSilenceAndItIsCounted) {
    SampleQueue queue(16, 2);
    queue.Push(Frames(1, 3).data(), 3);
    std::vector<float> out(2 * 5, 7.0f);
    EXPECT_EQ(queue.Pop(out.data(), 5), 3u);
    std::vector<float> expected = Frames(1, 3);
    expected.resize(2 * 5, 0.0f);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(queue.Underruns(), 2u);
    EXPECT_EQ(queue.Frames(), 0u);

    queue.Push(Frames(4, 2).data(), 2);
    queue.Clear();
    EXPECT_EQ(queue.Pop(out.data(), 1), 0u) << "cleared sound never reaches the device";
}

}  // namespace
