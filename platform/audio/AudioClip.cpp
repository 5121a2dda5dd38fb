#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Resources.h"

namespace platform {
namespace {

uint64_t NextSerial() {
    // Atomic, since clips may be constructed on several loading threads at once.
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

AudioClip::AudioClip() : serial_(NextSerial()) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : name_(std::move(name)), serial_(NextSerial()) {
    SetSamples(sampleRate, channels, samples);
}

void AudioClip::SetSamples(int sampleRate, int channels, const std::vector<float>& samples) {
    sampleRate_ = sampleRate;
    channels_ = std::max(1, channels);
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN is caught first because clamp would let it through and lround has no defined result
        // for it.
        float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 on both sides mirrors ToFloat: 0.5 becomes 16384, -1 becomes -32767.
        pcm[i] = int16_t(std::lround(s * 32767.0f));
    }
    pcm_ = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
    mixerData_.reset();  // whatever a mixer made of the old samples is stale
}

std::vector<float> AudioClip::Samples() const {
    std::vector<float> out(pcm_->size());
    std::transform(pcm_->begin(), pcm_->end(), out.begin(), ToFloat);
    return out;
}

void AudioClip::Register() {
    // A recipe renders from its file alone: the game's music (minutes of it) renders on every core.
    Resources::RegisterLoader(kExtension, LoadSoundFile, true);
}

}  // namespace platform
