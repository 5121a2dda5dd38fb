// Mixed sound on its way to the device: a fixed ring of interleaved float frames. The frame pushes
// what it mixed; the device pops what it plays, and hears silence where the frame fell behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SampleQueue {
  public:
    SampleQueue(size_t capacityFrames, int channels);

    int Channels() const { return channels_; }
    size_t Capacity() const { return capacity_; }
    size_t Frames() const { return size_; }
    size_t Room() const { return capacity_ - size_; }

    // Takes at most Room() frames; returns how many it took.
    size_t Push(const float* frames, size_t count);
    // Fills `count` frames of `out`, silence past what is queued; returns the frames of sound.
    size_t Pop(float* out, size_t count);
    void Clear() { head_ = size_ = 0; }

    // Frames of silence the device got because nothing was queued.
    uint64_t Underruns() const { return underruns_; }

  private:
    int channels_;
    size_t capacity_;
    std::vector<float> samples_;
    size_t head_ = 0, size_ = 0;  // in frames
    uint64_t underruns_ = 0;
};

}  // namespace platform
