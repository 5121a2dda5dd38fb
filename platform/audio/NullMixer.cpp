/*
 * Simulates playback with a list of voices whose clocks Advance moves forward. A voice exists only
 * while playing or paused: stopping or finishing erases it, and an id that is not found reads as
 * stopped at time 0.
 */
#include "platform/audio/NullMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {

VoiceId NullMixer::Start(const VoiceStart& voice) {
    if (!voice.clip || voice.clip->Length() <= 0) return 0;
    // If the counter wraps around to 0 it steps on to 1, because 0 means no voice.
    if (++lastId_ == 0) ++lastId_;
    Voice v;
    v.id = lastId_;
    v.start = voice;
    v.length = voice.clip->Length();
    // A start time beyond the end is held at the end, so a voice that does not loop finishes on
    // the next Advance that moves time.
    v.time = std::clamp(voice.time, 0.0f, v.length);
    voices_.push_back(v);
    ++started_;
    return v.id;
}

const NullMixer::Voice* NullMixer::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

NullMixer::Voice* NullMixer::FindMutable(VoiceId voice) {
    return const_cast<Voice*>(Find(voice));
}

void NullMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullMixer::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = FindMutable(voice)) v->paused = paused;
}
void NullMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindMutable(voice)) v->start.volume = volume;
}
void NullMixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = FindMutable(voice)) v->start.pitch = pitch;
}
void NullMixer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindMutable(voice)) v->start.loop = loop;
}

VoiceState NullMixer::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullMixer::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0f;
}

void NullMixer::Advance(float realSeconds) {
    if (realSeconds <= 0) return;
    // Erasing in place keeps start order and allocates nothing.
    std::erase_if(voices_, [realSeconds](Voice& v) {
        if (v.paused) return false;
        const float length = v.length;
        // Pitch scales the clock: 0.5 s at pitch 2 moves 1 s into the clip.
        v.time += realSeconds * std::max(0.0f, v.start.pitch);
        if (v.time < length) return false;
        if (!v.start.loop) return true;
        // The remainder keeps the overshoot, even across several loops: 2.5 s into a 1 s clip
        // becomes 0.5 s.
        v.time = std::fmod(v.time, length);
        return false;
    });
}

}  // namespace platform
