#include "platform/frontend/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

SdlMixer::SdlMixer(int rate, int channels)
    : rate_(std::max(1, rate)), channels_(std::clamp(channels, 1, 8)) {}

SdlMixer::~SdlMixer() {
    Detach();
}

void SdlMixer::Attach() {
    if (attached_) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 while no device is open; the mixer then stays detached with the rate
    // and channels it had.
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return;
    {
        std::lock_guard lock(mutex_);
        rate_ = frequency;
        channels_ = channels;
        format_ = format;
    }
    // Hooked last, so the first callback already finds the device's rate, channels and format.
    Mix_HookMusic(&SdlMixer::Hook, this);
    attached_ = true;
}

void SdlMixer::Detach() {
    // Once the hook is replaced the device thread never enters this mixer again.
    if (attached_) Mix_HookMusic(nullptr, nullptr);
    attached_ = false;
}

// Runs on the device's thread. 4096 bytes of 16-bit stereo are 2048 samples, which makes 1024
// frames to mix.
void SdlMixer::Hook(void* self, unsigned char* stream, int bytes) {
    auto& mixer = *static_cast<SdlMixer*>(self);
    bool f32 = mixer.format_ == AUDIO_F32SYS;
    size_t sampleBytes = f32 ? sizeof(float) : sizeof(int16_t);
    size_t samples = size_t(bytes) / sampleBytes;
    size_t frames = samples / size_t(mixer.channels_);
    // The buffer only ever grows, so the callback allocates just when the device asks for more
    // than before.
    if (mixer.scratch_.size() < samples) mixer.scratch_.resize(samples);
    mixer.Mix(mixer.scratch_.data(), frames);
    if (f32) {
        std::copy_n(mixer.scratch_.data(), samples, reinterpret_cast<float*>(stream));
    } else {
        // Voices are summed without a limit, so loud ones together can pass 1; clamping before the
        // scaling keeps them from wrapping around in 16 bits. Full scale becomes 32767 or -32767.
        auto* out = reinterpret_cast<int16_t*>(stream);
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t(std::lround(std::clamp(mixer.scratch_[i], -1.0f, 1.0f) * 32767.0f));
    }
}

void SdlMixer::Mix(float* out, size_t frames) {
    std::lock_guard lock(mutex_);
    voices_.Mix(out, frames, rate_, channels_);
}

VoiceId SdlMixer::Start(const VoiceStart& start) {
    std::lock_guard lock(mutex_);
    return voices_.Start(start);
}

void SdlMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.Stop(id);
}

void SdlMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.StopAll();
}

void SdlMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    voices_.SetPaused(id, paused);
}

void SdlMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    voices_.SetVolume(id, volume);
}

void SdlMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    voices_.SetPitch(id, pitch);
}

void SdlMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    voices_.SetLoop(id, loop);
}

void SdlMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    voices_.SetMasterVolume(volume);
}

VoiceState SdlMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return voices_.State(id);
}

float SdlMixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return voices_.Time(id);
}

size_t SdlMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.VoiceCount();
}

void SdlMixer::Advance(float) {
    std::lock_guard lock(mutex_);
    voices_.DropFinished();
}

}  // namespace platform
