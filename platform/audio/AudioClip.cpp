#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

AudioClip::AudioClip() : serial_(NextSerial()) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), serial_(NextSerial()) {
    SetSamples(sampleRate, channels, std::move(samples));
}

void AudioClip::SetSamples(int sampleRate, int channels, std::vector<float> samples) {
    sampleRate_ = sampleRate;
    channels_ = std::max(1, channels);
    samples_ = std::make_shared<const std::vector<float>>(std::move(samples));
    mixerData_.reset();  // whatever a mixer made of the old samples is stale
}

void AudioClip::ToInt16(std::vector<int16_t>& out) const {
    const std::vector<float>& samples = *samples_;
    out.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace platform
