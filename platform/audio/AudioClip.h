// A sound clip: mono or interleaved multi-channel PCM, its sample rate and length. Made from floats
// from -1 to 1 (".sound" recipe files rendered at load time, or code) and kept as 16-bit samples, as
// sound devices take them: minutes of music are megabytes, half of them as floats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Resource.h"

namespace platform {

class AudioClip : public Resource {
  public:
    // Makes ".sound" recipes loadable.
    static void Register();

    static constexpr const char* kExtension = ".sound";

    AudioClip();
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);

    // The name given in code, else the file's name.
    const std::string& Name() const { return name_.empty() ? Resource::Name() : name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t FrameCount() const { return channels_ > 0 ? pcm_->size() / size_t(channels_) : 0; }
    float Length() const { return sampleRate_ > 0 ? float(FrameCount()) / float(sampleRate_) : 0.0f; }
    // The samples as floats from -1 to 1 (a copy).
    std::vector<float> Samples() const;
    // The 16-bit samples, for a mixer's voices to hold on to without a copy: a clip set anew or freed
    // mid-sound leaves the voice its own.
    std::shared_ptr<const std::vector<int16_t>> SharedPcm() const { return pcm_; }
    void SetSamples(int sampleRate, int channels, const std::vector<float>& samples);

    // 16-bit signed PCM, as sound devices take it.
    void ToInt16(std::vector<int16_t>& out) const { out = *pcm_; }

    static float ToFloat(int16_t sample) { return float(sample) / 32767.0f; }

    // Unique in the process, never reused: a mixer may key its caches on it.
    uint64_t Serial() const { return serial_; }
    // A mixer's own form of the clip (a converted chunk), released with the clip.
    std::shared_ptr<void>& MixerData() const { return mixerData_; }

  private:
    std::string name_;
    int sampleRate_ = 22050;
    int channels_ = 1;
    std::shared_ptr<const std::vector<int16_t>> pcm_ = std::make_shared<const std::vector<int16_t>>();
    uint64_t serial_;
    mutable std::shared_ptr<void> mixerData_;
};

}  // namespace platform
