#include "platform/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {

VoiceMix::VoiceMix() {
    voices_.reserve(32);
}

void VoiceMix::Mix(float* out, size_t frames, int rate, int channels) {
    // Without channels there is nothing to write, but voices still keep time; a rate of 0 must not
    // divide by zero.
    const size_t ch = size_t(std::max(0, channels));
    const double outRate = double(std::max(1, rate));
    std::fill_n(out, frames * ch, 0.0f);
    for (Voice& v : voices_) {
        if (v.paused || v.finished) continue;
        const Pcm& pcm = *v.pcm;
        size_t length = pcm.Frames();
        double step = double(std::max(0.0f, v.pitch)) * double(pcm.rate) / outRate;
        float gain = v.volume * master_;
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= double(length)) {
                if (!v.loop || step <= 0) {
                    v.finished = true;
                    break;
                }
                v.position = std::fmod(v.position, double(length));
            }
            auto i0 = size_t(v.position);
            size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
            float t = float(v.position - double(i0));
            for (int c = 0; c < channels; ++c) {
                size_t source = size_t(std::min(c, pcm.channels - 1));
                float a = AudioClip::ToFloat((*pcm.samples)[i0 * size_t(pcm.channels) + source]);
                float b = AudioClip::ToFloat((*pcm.samples)[i1 * size_t(pcm.channels) + source]);
                out[f * ch + size_t(c)] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }
}

void VoiceMix::DropFinished() {
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

VoiceId VoiceMix::Start(const VoiceStart& start) {
    const AudioClip* clip = start.clip;
    if (!clip || clip->FrameCount() == 0 || clip->SampleRate() <= 0) return 0;
    // The clip's samples are shared with its voices, so a clip freed mid-sound is no danger.
    auto& cached = clip->MixerData();
    if (!cached) {
        auto pcm = std::make_shared<Pcm>();
        pcm->rate = clip->SampleRate();
        pcm->channels = clip->Channels();
        pcm->samples = clip->SharedPcm();
        cached = pcm;
    }
    if (++lastId_ == 0) ++lastId_;
    Voice v;
    v.id = lastId_;
    v.pcm = std::static_pointer_cast<const Pcm>(cached);
    v.position = std::clamp(double(start.time) * double(v.pcm->rate), 0.0, double(v.pcm->Frames()));
    v.volume = start.volume;
    v.pitch = start.pitch;
    v.loop = start.loop;
    voices_.push_back(std::move(v));
    return lastId_;
}

VoiceMix::Voice* VoiceMix::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const VoiceMix::Voice* VoiceMix::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void VoiceMix::Stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void VoiceMix::StopAll() {
    voices_.clear();
}

void VoiceMix::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}

void VoiceMix::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

void VoiceMix::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}

void VoiceMix::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}

void VoiceMix::SetMasterVolume(float volume) {
    master_ = std::max(0.0f, volume);
}

VoiceState VoiceMix::State(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float VoiceMix::Time(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return 0;
    return float(std::min(v->position, double(v->pcm->Frames())) / double(v->pcm->rate));
}

size_t VoiceMix::VoiceCount() const {
    return voices_.size();
}

}  // namespace platform
