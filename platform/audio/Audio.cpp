/*
 * Static shortcuts that find the current engine's AudioSystem anew on each call and forward to it,
 * keeping no state of their own.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

AudioSystem& Audio::System() {
    return Engine::Current().System<AudioSystem>();
}

AudioMixer& Audio::Mixer() {
    return System().Mixer();
}

VoiceId Audio::PlayClipAtPoint(const AudioClip* clip, glm::vec3 position, float volume) {
    if (!clip) return 0;
    VoiceStart start;
    start.clip = clip;
    // A volume of 1.5 plays as 1; starting through the system rather than the mixer lets
    // VoiceStarted listeners hear this one too.
    start.volume = std::clamp(volume, 0.0f, 1.0f);
    start.positional = true;
    start.position = position;
    return System().StartVoice(start);
}

bool Audio::IsPlaying(VoiceId voice) {
    return Mixer().State(voice) == VoiceState::Playing;
}

float Audio::MasterVolume() {
    return System().MasterVolume();
}

void Audio::SetMasterVolume(float volume) {
    System().SetMasterVolume(volume);
}

}  // namespace platform
