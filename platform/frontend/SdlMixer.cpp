/*
 * Mixes 16-bit clip samples into interleaved float frames, which the device hook then converts to
 * the output format. Start adds a voice that shares the clip's samples, and the setters find it
 * again by id; they and Mix take the same mutex, because Mix runs on the device's thread. Mix only
 * marks a voice as finished, and Advance removes it. Attach needs an SDL2_mixer device that is
 * already open, and the hook holds a bare pointer to this object, so the destructor detaches
 * first.
 */
#include "platform/frontend/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {

// Mix divides by the rate and Hook by the channel count, so neither may be zero.
SdlMixer::SdlMixer(int rate, int channels) : rate_(std::max(1, rate)), channels_(std::clamp(channels, 1, 8)) {
    voices_.reserve(32);
}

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
    std::fill_n(out, frames * size_t(channels_), 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused || v.finished) continue;
        const Pcm& pcm = *v.pcm;
        size_t length = pcm.Frames();
        // Clip frames to move per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device
        // steps by 0.5, so every second output frame falls halfway between two clip frames. A
        // negative pitch counts as 0, which holds the position still.
        double step = double(std::max(0.0f, v.pitch)) * double(pcm.rate) / double(rate_);
        float gain = v.volume * master_;
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= double(length)) {
                if (!v.loop || step <= 0) {
                    v.finished = true;
                    break;
                }
                // The remainder carries over the fraction, so loops keep their timing: with 100
                // frames, position 100.5 goes on at 0.5. fmod also copes with a step longer than
                // the whole clip.
                v.position = std::fmod(v.position, double(length));
            }
            auto i0 = size_t(v.position);
            // The last frame blends into the first when looping, so the seam is smooth; otherwise
            // it blends with itself, which avoids reading past the end.
            size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
            float t = float(v.position - double(i0));
            for (int c = 0; c < channels_; ++c) {
                // A mono clip plays on all output channels, as its only channel is repeated; clip
                // channels beyond the output's count are not heard.
                size_t source = size_t(std::min(c, pcm.channels - 1));
                float a = AudioClip::ToFloat((*pcm.samples)[i0 * size_t(pcm.channels) + source]);
                float b = AudioClip::ToFloat((*pcm.samples)[i1 * size_t(pcm.channels) + source]);
                out[f * size_t(channels_) + size_t(c)] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }
}

// Returns 0, which is never a voice's id, when there is no clip or it has nothing to play.
VoiceId SdlMixer::Start(const VoiceStart& start) {
    const AudioClip* clip = start.clip;
    if (!clip || clip->FrameCount() == 0 || clip->SampleRate() <= 0) return 0;
    // The clip's samples are shared with its voices, so a clip freed mid-sound is no danger.
    auto& cached = clip->MixerData();
    // The Pcm is built at the clip's first start and kept on the clip, so later voices share it.
    if (!cached) {
        auto pcm = std::make_shared<Pcm>();
        pcm->rate = clip->SampleRate();
        pcm->channels = clip->Channels();
        pcm->samples = clip->SharedPcm();
        cached = pcm;
    }
    auto pcm = std::static_pointer_cast<const Pcm>(cached);
    std::lock_guard lock(mutex_);
    // When the counter wraps around it skips 0.
    if (++lastId_ == 0) ++lastId_;
    Voice v;
    v.id = lastId_;
    v.pcm = std::move(pcm);
    // A start time beyond the end lands on the end itself: the next Mix finishes that voice, or
    // wraps it to the beginning if it loops.
    v.position = std::clamp(double(start.time) * double(v.pcm->rate), 0.0, double(v.pcm->Frames()));
    v.volume = start.volume;
    v.pitch = start.pitch;
    v.loop = start.loop;
    voices_.push_back(std::move(v));
    return lastId_;
}

// The caller must hold the mutex for as long as it uses the pointer, since adding or erasing
// voices moves the elements. An id no longer in the list gives null, which the setters ignore.
SdlMixer::Voice* SdlMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const SdlMixer::Voice* SdlMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void SdlMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SdlMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void SdlMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void SdlMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = volume;
}

void SdlMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->pitch = pitch;
}

void SdlMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void SdlMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, volume);
}

VoiceState SdlMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    // A voice that has run out still counts as playing here until Advance drops it.
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float SdlMixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return 0;
    // The position can overshoot the end by part of a step, hence the limit. The result is in
    // seconds of the clip, so a higher pitch makes it run faster than real time.
    return float(std::min(v->position, double(v->pcm->Frames())) / double(v->pcm->rate));
}

size_t SdlMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// The elapsed time is not needed, because positions move in Mix as the device consumes frames.
void SdlMixer::Advance(float) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

}  // namespace platform
