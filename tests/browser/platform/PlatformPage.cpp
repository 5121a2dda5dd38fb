// The engine's browser pieces on a page of their own: the stored values in /data, kept by
// web/storage.js, and the Web Audio output with its mixer. The page's script drives it, frame by
// frame, through the calls below.
#include <emscripten.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/store/StoredValues.h"
#include "platform/webaudio/WebAudioOutput.h"

namespace {

platform::WebAudioOutput output;
std::unique_ptr<platform::AudioMixer> mixer;
std::unique_ptr<platform::AudioClip> tone;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void page_set_int(const char* key, int value) {
    platform::StoredValues::SetInt(key, value);
}

EMSCRIPTEN_KEEPALIVE int page_get_int(const char* key) {
    return platform::StoredValues::GetInt(key);
}

EMSCRIPTEN_KEEPALIVE int page_can_save() {
    return platform::StoredValues::CanSave() ? 1 : 0;
}

// The end of a frame, as the game's loop has it: the mixer advanced, the stored values flushed.
EMSCRIPTEN_KEEPALIVE void page_frame(float seconds) {
    if (mixer) mixer->Advance(seconds);
    platform::StoredValues::FlushIfChanged();
}

EMSCRIPTEN_KEEPALIVE int page_play_tone() {
    return mixer ? int(mixer->Start({.clip = tone.get(), .volume = 0.2f, .loop = true})) : 0;
}

EMSCRIPTEN_KEEPALIVE int page_audio_started() {
    return output.Started() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int page_audio_muted() {
    return output.Muted() ? 1 : 0;
}
}

int main() {
    platform::StoredValues::Open("/data/stored-values.db");
    output.Open();
    mixer = output.MakeMixer();
    // A second of A4.
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / 44100.0));
    tone = std::make_unique<platform::AudioClip>("tone", 44100, 1, samples);
    return 0;
}
