#include "platform/webaudio/SampleQueue.h"

#include <algorithm>

namespace platform {

SampleQueue::SampleQueue(size_t capacityFrames, int channels)
    : channels_(std::max(1, channels)),
      capacity_(std::max<size_t>(1, capacityFrames)),
      samples_(capacity_ * size_t(channels_)) {}

size_t SampleQueue::Push(const float* frames, size_t count) {
    count = std::min(count, Room());
    const size_t ch = size_t(channels_);
    size_t tail = (head_ + size_) % capacity_;
    for (size_t done = 0; done < count;) {
        size_t run = std::min(count - done, capacity_ - tail);
        std::copy_n(frames + done * ch, run * ch, samples_.begin() + std::ptrdiff_t(tail * ch));
        done += run;
        tail = (tail + run) % capacity_;
    }
    size_ += count;
    return count;
}

size_t SampleQueue::Pop(float* out, size_t count) {
    const size_t ch = size_t(channels_);
    size_t sound = std::min(count, size_);
    for (size_t done = 0; done < sound;) {
        size_t run = std::min(sound - done, capacity_ - head_);
        std::copy_n(samples_.begin() + std::ptrdiff_t(head_ * ch), run * ch, out + done * ch);
        done += run;
        head_ = (head_ + run) % capacity_;
    }
    size_ -= sound;
    std::fill(out + sound * ch, out + count * ch, 0.0f);
    underruns_ += count - sound;
    return sound;
}

}  // namespace platform
